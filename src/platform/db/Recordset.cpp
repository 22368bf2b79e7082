#include "db/Recordset.h"
