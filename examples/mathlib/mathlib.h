/*
 * Declares scale10, defined in scale.c, behind an include guard.
 */
#ifndef MATHLIB_H
#define MATHLIB_H

unsigned int scale10(unsigned char x);

#endif
