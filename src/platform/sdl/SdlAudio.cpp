/*
 * Plays clips through SDL_mixer and hands out voice numbers in place of mixer channels. owners_
 * maps a channel to its voice and channels_ maps a voice to its channel; a voice is valid only
 * while both agree, so a number kept after its channel was reused cannot touch the new sound.
 * install() must succeed before an instance exists, and the destructor undoes that setup.
 */
#include "platform/sdl/SdlAudio.h"

#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/storage/Log.h"

namespace mk {
namespace {
constexpr int kChannels = 32;
int mixVolume(float v) {
    // Limits the volume to 0..1 before scaling to the mixer's range of 0..128, so 0.5 becomes 64.
    return int(std::lround(std::fmax(0.0f, std::fmin(1.0f, v)) * MIX_MAX_VOLUME));
}
} // namespace

bool SdlAudio::install() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("no audio device, playing silently: ") + SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::warning(std::string("no audio device, playing silently: ") + Mix_GetError());
        // Undoes the subsystem start above, as no SdlAudio exists yet whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    // Sized by the count the mixer reports back, not the count asked for; play() searches exactly
    // this many channels.
    audio->owners_.assign(size_t(Mix_AllocateChannels(kChannels)), 0);
    AudioBackend::setCurrent(std::move(audio));
    return true;
}

SdlAudio::~SdlAudio() {
    // Playback halts first because channels read from the chunks freed next, and the chunks go
    // before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const AudioClip& clip) {
    auto it = chunks_.find(clip.file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(clip.file.string().c_str());
    if (!c)
        Log::warning("cannot play clip \"" + clip.path + "\" (" + clip.file.string() +
                     "): " + Mix_GetError());
    // A failed load is stored as null too, so the file is not tried again and its warning is
    // logged once.
    chunks_[clip.file] = c;
    return c;
}

int SdlAudio::channelOf(Voice voice) const {
    auto it = channels_.find(voice);
    if (it == channels_.end()) return -1;
    int ch = it->second;
    // The channel may have passed to a newer voice; the owner check then makes the old number
    // count as not playing.
    if (ch < 0 || size_t(ch) >= owners_.size() || owners_[size_t(ch)] != voice) return -1;
    return ch;
}

AudioBackend::Voice SdlAudio::play(const AudioClipPtr& clip, float volume, bool loop, bool,
                                   const std::string& tag) {
    if (!clip) return 0;
    Mix_Chunk* c = chunk(*clip);
    if (!c) return 0;
    // The channel's volume is set before the sound starts: set after, the first mixed block would be
    // heard at whatever volume the channel had last (a click at the start of a fade-in).
    int ch = -1;
    for (int i = 0; i < int(owners_.size()); ++i)
        if (!Mix_Playing(i)) {
            ch = i;
            break;
        }
    if (ch >= 0) {
        Mix_Volume(ch, mixVolume(volume));
        // The mixer counts extra repeats: -1 loops without end and 0 plays once.
        ch = Mix_PlayChannel(ch, c, loop ? -1 : 0);
    }
    if (ch < 0) {
        Log::debug("no free audio channel for \"" + clip->path + "\" (" + tag + ")");
        return 0;
    }
    if (size_t(ch) >= owners_.size()) owners_.resize(size_t(ch) + 1, 0);
    // Forget the voice that had this channel before.
    if (Voice old = owners_[size_t(ch)]) channels_.erase(old);
    Voice v = next_++;
    owners_[size_t(ch)] = v;
    channels_[v] = ch;
    return v;
}

void SdlAudio::stop(Voice voice) {
    int ch = channelOf(voice);
    if (ch >= 0) {
        Mix_HaltChannel(ch);
        owners_[size_t(ch)] = 0;
    }
    channels_.erase(voice);
}

bool SdlAudio::isPlaying(Voice voice) const {
    int ch = channelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudio::setVolume(Voice voice, float volume) {
    int ch = channelOf(voice);
    if (ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

void SdlAudio::setLoop(Voice, bool) {}

} // namespace mk
