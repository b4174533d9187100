#pragma once
# include <../driver/app.h>
