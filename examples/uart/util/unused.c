/* Kept in the project but excluded from the build. */
#error "this file is excluded from the build and must never be compiled"
