#include "entrega_teste.h"
