#include "platform/host/XlibSymbols.h"

#include <dlfcn.h>

void* XlibSymbol(const char* name)
{
    return dlsym(RTLD_DEFAULT, name);
}
