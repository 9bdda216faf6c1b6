#pragma once
// The desktop's URL opener (SDL_OpenURL: the user's browser) as the store page opener.
namespace mk {

class SdlStorePage {
  public:
    static void install();
};

} // namespace mk
