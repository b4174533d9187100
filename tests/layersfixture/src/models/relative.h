#pragma once
#include "../runs/records.h"
#include "../../src/runs/records.h"
#include "models/ownlayer.h"
