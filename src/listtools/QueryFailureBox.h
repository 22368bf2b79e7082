#pragma once

#include "listtools/query/QueryFailure.h"

namespace zcps::listtools {

// Shows why a scheme does not compile, in the message box the failure names.
void showQueryFailure(const QueryFailure& failure);

} // namespace zcps::listtools
