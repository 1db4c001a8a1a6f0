#include "documents/documents_hooks.h"

DocumentsHooksRecord Documents_Hooks;
