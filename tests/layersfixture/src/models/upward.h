#pragma once
#include "runs/records.h"
