#pragma once
#include "models/relative.h"
#include "../models/upward.h"
#include "runs/../driver/app.h"
#include "driver/app.h"
