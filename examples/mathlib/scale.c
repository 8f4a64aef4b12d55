/*
 * Defines scale10, multiplying in unsigned int so 255 gives 2550.
 */
#include "mathlib.h"

unsigned int scale10(unsigned char x)
{
    return (unsigned int)x * 10;
}
