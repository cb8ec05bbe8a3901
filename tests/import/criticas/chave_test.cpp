#include "criticas_teste.h"
