#pragma once
#include "runs/records.h"
#include "models/relative.h"
