#pragma once
#include <vector>
#include "driver/split.h"
#include "driver/csvout.h"
# include "reports.h"
