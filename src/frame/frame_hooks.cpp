/*
 * Defines the one shared hook record; its callbacks stay empty until set.
 */
#include "frame/frame_hooks.h"

FrameHooksRecord Frame_Hooks;
