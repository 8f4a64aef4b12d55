/* Toggles P1.0 with a software delay: the smallest useful 8051 program. */
#include <8052.h>

static void delay(unsigned int n)
{
    while (n--)
        ;
}

void main(void)
{
    unsigned char i;
    for (i = 0; i < 4; i++) {
        P1_0 = !P1_0;
        delay(1000);
    }
    while (1)
        ;
}
