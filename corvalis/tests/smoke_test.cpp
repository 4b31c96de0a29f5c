#include "corvalis2013.h"
#include "fixtures.h"
