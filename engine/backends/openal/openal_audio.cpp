#include "engine/backends/openal/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/streamed_playback.h"
#include "engine/backends/null/null_audio.h"
#include "engine/core/log.h"

namespace engine {
namespace {

bool anyOpen = false;  // OpenAL has one current context per process

// The engine's world is left-handed with +z forward; OpenAL's is right-handed with -z forward.
void toOpenAl(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// A streamed voice keeps this many chunks of a quarter second queued: about a second of sound,
// so a frame that takes long (a scene load) seldom lets it run dry, and one that does only
// leaves a gap (update starts it again).
constexpr int kStreamBuffers = 4;
constexpr int kChunksPerSecond = 4;

ALenum formatFor(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

}  // namespace

struct OpenAlAudio::Device {
    // The voice of a streamed clip: its source plays a queue of buffers, refilled on update.
    struct Stream {
        std::unique_ptr<StreamedPlayback> playback;
        std::array<ALuint, kStreamBuffers> buffers{};
        std::vector<ALuint> free;  // buffers not queued
        bool playing = false;      // asked to play (the source may have run dry meanwhile)
    };

    struct Voice {
        ALuint source = 0;
        int64_t frames = 0;
        int frequency = 1;
        std::shared_ptr<Stream> stream;  // streamed clips only
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::unordered_map<uint64_t, ALuint> buffers;  // by clip serial
    std::unordered_map<VoiceId, Voice> voices;
    ListenerParams listener;
    VoiceId nextId = 1;

    const Voice* find(VoiceId id) const {
        auto it = voices.find(id);
        return it == voices.end() ? nullptr : &it->second;
    }

    // A streamed voice stopped with nothing left to play (stopped with chunks to come, it ran dry).
    static bool streamFinished(const Voice& voice) {
        ALint state = 0;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED) return false;
        ALint queued = 0;
        ALint processed = 0;
        alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
        alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
        return voice.stream->playback->exhausted() && queued == processed;
    }

    static void release(Voice& voice) {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);  // unqueues every buffer
        alDeleteSources(1, &voice.source);
        if (voice.stream) alDeleteBuffers(kStreamBuffers, voice.stream->buffers.data());
    }

    ~Device() {
        for (auto& [id, voice] : voices) release(voice);
        for (auto& [serial, buffer] : buffers) alDeleteBuffers(1, &buffer);
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

std::unique_ptr<OpenAlAudio> OpenAlAudio::open(const std::string& deviceName, std::string& error) {
    if (anyOpen) {
        error = "another OpenAL backend is open";
        return nullptr;
    }
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device->device) {
        error = deviceName.empty() ? "the default device cannot be opened" : "device '" + deviceName + "' cannot be opened";
        return nullptr;
    }
    device->context = alcCreateContext(device->device, nullptr);
    if (!device->context || alcMakeContextCurrent(device->context) != ALC_TRUE) {
        error = "no OpenAL context on the device";
        return nullptr;
    }
    // Volume is full within a source's min distance and falls off as min / distance up to its max.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alGetError();
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(std::move(device)));
}

OpenAlAudio::OpenAlAudio(std::unique_ptr<Device> device) : device_(std::move(device)) {
    anyOpen = true;
    // The plain specifier of an open device names only the library; the enumeration extension names the device.
    const bool enumerateAll = alcIsExtensionPresent(device_->device, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
    const ALCchar* specifier =
        alcGetString(device_->device, enumerateAll ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
    name_ = std::string("OpenAL (") + (specifier ? specifier : "?") + ")";
}

OpenAlAudio::~OpenAlAudio() {
    device_.reset();
    anyOpen = false;
}

VoiceId OpenAlAudio::createVoice(const AudioClip& clip) {
    alGetError();
    if (clip.streamed()) return createStreamedVoice(clip);
    ALuint& buffer = device_->buffers[clip.serial()];
    if (buffer == 0) {
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            device_->buffers.erase(clip.serial());
            return 0;
        }
        const std::span<const int16_t> pcm = clip.pcm();
        alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size_bytes()), clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            device_->buffers.erase(clip.serial());
            return 0;
        }
    }
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;  // the device has no more sources
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // Placement is always worked out relative to the listener (see setParams).
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    const VoiceId id = device_->nextId++;
    device_->voices[id] = {source, clip.samples(), clip.frequency(), nullptr};
    return id;
}

VoiceId OpenAlAudio::createStreamedVoice(const AudioClip& clip) {
    std::string error;
    std::unique_ptr<AudioStream> stream = clip.openStream(error);
    if (!stream) {
        if (!warnedStream_) log::warning("Audio: '" + clip.name() + "' cannot be streamed (" + error + ")");
        warnedStream_ = true;
        return 0;
    }
    auto streamed = std::make_shared<Device::Stream>();
    streamed->playback = std::make_unique<StreamedPlayback>(std::move(stream), clip.samples());
    alGenBuffers(kStreamBuffers, streamed->buffers.data());
    if (alGetError() != AL_NO_ERROR) return 0;
    streamed->free.assign(streamed->buffers.begin(), streamed->buffers.end());
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(kStreamBuffers, streamed->buffers.data());
        return 0;
    }
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(source, AL_LOOPING, AL_FALSE);  // the queue loops, not the source
    const VoiceId id = device_->nextId++;
    device_->voices[id] = {source, clip.samples(), clip.frequency(), std::move(streamed)};
    return id;
}

void OpenAlAudio::fillQueue(VoiceId id) {
    const Device::Voice* voice = device_->find(id);
    if (!voice || !voice->stream) return;
    Device::Stream& stream = *voice->stream;
    // Buffers the source has played go back to the free list.
    ALint processed = 0;
    alGetSourcei(voice->source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(voice->source, 1, &buffer);
        stream.free.push_back(buffer);
        stream.playback->chunkPlayed();
    }
    const int64_t chunkFrames = std::max(1, stream.playback->frequency() / kChunksPerSecond);
    while (!stream.free.empty()) {
        if (stream.playback->nextChunk(chunk_, chunkFrames) == 0) break;
        const ALuint buffer = stream.free.back();
        alBufferData(buffer, formatFor(stream.playback->channels()), chunk_.data(),
                     static_cast<ALsizei>(chunk_.size() * sizeof(int16_t)), stream.playback->frequency());
        alSourceQueueBuffers(voice->source, 1, &buffer);
        stream.free.pop_back();
    }
}

void OpenAlAudio::restartStream(VoiceId id, int64_t frame) {
    const Device::Voice* voice = device_->find(id);
    if (!voice || !voice->stream) return;
    Device::Stream& stream = *voice->stream;
    alSourceStop(voice->source);
    alSourcei(voice->source, AL_BUFFER, 0);  // unqueues every buffer
    stream.free.assign(stream.buffers.begin(), stream.buffers.end());
    stream.playback->restartAt(frame);
    fillQueue(id);
    if (stream.playing) alSourcePlay(voice->source);
}

void OpenAlAudio::update(float) {
    for (auto& [id, voice] : device_->voices) {
        if (!voice.stream || !voice.stream->playing) continue;
        if (Device::streamFinished(voice)) {
            voice.stream->playing = false;
            continue;
        }
        fillQueue(id);
        ALint state = 0;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) alSourcePlay(voice.source);  // it ran dry: go on
    }
}

void OpenAlAudio::destroyVoice(VoiceId id) {
    auto it = device_->voices.find(id);
    if (it == device_->voices.end()) return;
    Device::release(it->second);
    device_->voices.erase(it);
}

void OpenAlAudio::setParams(VoiceId id, const VoiceParams& params) {
    const Device::Voice* voice = device_->find(id);
    if (!voice) return;
    const ALuint source = voice->source;
    alSourcef(source, AL_GAIN, std::clamp(params.volume, 0.0f, 1.0f));
    alSourcef(source, AL_PITCH, std::max(params.pitch, 0.0f));
    if (voice->stream) {
        voice->stream->playback->setLoop(params.loop);
    } else {
        alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    }
    // A reference distance of 0 would silence the source under the inverse distance model.
    const float minDistance = std::max(params.minDistance, 0.01f);
    alSourcef(source, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(source, AL_MAX_DISTANCE, std::max(params.maxDistance, minDistance));
    // 2D sounds sit on the listener; 3D ones where they are, seen from the listener; a blend in
    // between draws them that far toward it.
    Vector3 relative;
    if (params.spatialBlend > 0) {
        const ListenerParams& ears = device_->listener;
        relative = ears.rotation.inverse() * (params.position - ears.position) * std::min(params.spatialBlend, 1.0f);
    }
    ALfloat position[3];
    toOpenAl(relative, position);
    alSourcefv(source, AL_POSITION, position);
}

void OpenAlAudio::play(VoiceId id) {
    const Device::Voice* voice = device_->find(id);
    if (!voice) return;
    if (voice->stream) {
        // Played again after its end, it starts over, as a clip in memory does.
        if (Device::streamFinished(*voice)) restartStream(id, 0);
        voice->stream->playing = true;
        fillQueue(id);
    }
    ALint state = 0;
    alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(voice->source);  // playing again would restart it
}

void OpenAlAudio::pause(VoiceId id) {
    const Device::Voice* voice = device_->find(id);
    if (!voice) return;
    if (voice->stream) voice->stream->playing = false;
    alSourcePause(voice->source);
}

void OpenAlAudio::stop(VoiceId id) {
    const Device::Voice* voice = device_->find(id);
    if (!voice) return;
    if (voice->stream) {
        voice->stream->playing = false;
        restartStream(id, 0);
        return;
    }
    alSourceStop(voice->source);
    alSourceRewind(voice->source);
}

void OpenAlAudio::seek(VoiceId id, double seconds) {
    const Device::Voice* voice = device_->find(id);
    if (!voice || voice->frames == 0) return;
    // An offset at or past the end is refused by OpenAL: stay on the last frame.
    const auto frame = std::clamp<int64_t>(std::llround(seconds * voice->frequency), 0, voice->frames - 1);
    if (voice->stream) {
        // A paused stream stays paused: it is refilled from there and waits for play.
        restartStream(id, frame);
        return;
    }
    alSourcei(voice->source, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
}

bool OpenAlAudio::isPlaying(VoiceId id) const {
    const Device::Voice* voice = device_->find(id);
    if (!voice) return false;
    if (voice->stream) return voice->stream->playing && !Device::streamFinished(*voice);
    ALint state = 0;
    alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

double OpenAlAudio::position(VoiceId id) const {
    const Device::Voice* voice = device_->find(id);
    if (!voice) return 0;
    ALint frame = 0;
    alGetSourcei(voice->source, AL_SAMPLE_OFFSET, &frame);
    if (voice->stream) return static_cast<double>(voice->stream->playback->positionAt(frame)) / voice->frequency;
    return static_cast<double>(frame) / voice->frequency;
}

void OpenAlAudio::setListener(const ListenerParams& listener) {
    // The device's listener stays at the origin looking down -z; sources are placed relative to
    // the game's listener instead.
    device_->listener = listener;
}

std::unique_ptr<AudioBackend> createAudioBackend(const std::string& deviceName) {
    std::string error;
    return deviceOrSilence(OpenAlAudio::open(deviceName, error), error);
}

}  // namespace engine
