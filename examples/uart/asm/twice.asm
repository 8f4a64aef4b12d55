; unsigned char twice(unsigned char x): argument and result in DPL.
	.module twice
	.globl _twice
	.area CSEG (CODE)
_twice:
	mov	a,dpl
	add	a,dpl
	mov	dpl,a
	ret
