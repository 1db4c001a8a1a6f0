#include "config/binding/binding_hooks.h"

BindingHooksRecord Binding_Hooks;
