#include "sdk/ads/IAdsManager.h"
