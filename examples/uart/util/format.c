/* UART output helpers; built with the group's own compiler settings. */
#include <8052.h>
#include "project.h"

void uart_init(void)
{
    SCON = 0x50;
    TMOD = 0x20;
    TH1 = BAUD_RELOAD;
    TR1 = 1;
    /* TI starts set so the first uart_putc finds the transmitter ready instead of waiting forever. */
    TI = 1;
}

static void uart_putc(char c)
{
    while (!TI)
        ;
    TI = 0;
    SBUF = c;
}

void uart_puts(const char *s)
{
    while (*s)
        uart_putc(*s++);
}

void uart_putdec(unsigned int value)
{
    char digits[6];
    unsigned char n = 0;
    do {
        /* Digits are stored least significant first and sent in reverse; 65535 needs five of the
           six places. */
        digits[n++] = '0' + value % 10;
        value /= 10;
    } while (value);
    while (n)
        uart_putc(digits[--n]);
}
