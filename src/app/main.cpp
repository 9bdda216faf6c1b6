#include "platform/Log.h"

int main() {
    mk::Log::debug("makeover");
    return 0;
}
