/*
 * Hands argc and argv to App_Main; its return is the exit status.
 */
#include "app/app_main.h"

int main(int argc, char** argv) { return App_Main(argc, argv); }
