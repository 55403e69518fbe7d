#include "zemrak.h"

Unfolder* ZEMRAK_CALL zemrak_open(void) { return nullptr; }
int32_t ZEMRAK_CALL zemrak_close(Unfolder*) { return 0; }
