/* Prints a greeting and a few computed values on the UART, then stops the simulator. */
#include <8052.h>
#include "project.h"
#include "mathlib.h"

/* ucsim's simulator interface: writing 's' here stops the simulation. */
static void stop_simulator(void)
{
    volatile __xdata unsigned char *simif = (__xdata unsigned char *)0xFFFF;
    *simif = 's';
}

void main(void)
{
    uart_init();
    uart_puts(GREETING "\r\n");
    uart_puts("twice(21) = ");
    uart_putdec(twice(21));
    uart_puts("\r\nscale10(42) = ");
    uart_putdec(scale10(42));
    uart_puts("\r\n");
    while (!TI) /* let the last character leave the UART */
        ;
    stop_simulator();
    while (1)
        ;
}
