/* Shared by main.c and util/format.c: a change here must rebuild both. */
#ifndef PROJECT_H
#define PROJECT_H

#define GREETING "Hello from Pravex"
#define BAUD_RELOAD 0xFD /* 9600 baud at 11.0592 MHz */

void uart_init(void);
void uart_puts(const char *s);
void uart_putdec(unsigned int value);

/* Implemented in asm/twice.asm. */
unsigned char twice(unsigned char x);

#endif
