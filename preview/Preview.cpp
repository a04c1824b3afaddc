#include "preview/Preview.h"
