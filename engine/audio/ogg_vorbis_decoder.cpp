#include "engine/audio/ogg_vorbis_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// libvorbisfile reads through these callbacks from the bytes in memory.
struct MemoryStream {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

size_t readStream(void* destination, size_t size, size_t count, void* source) {
    auto& stream = *static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    const size_t available = (stream.bytes.size() - stream.position) / size;
    const size_t items = std::min(count, available);
    std::memcpy(destination, stream.bytes.data() + stream.position, items * size);
    stream.position += items * size;
    return items;
}

int seekStream(void* source, ogg_int64_t offset, int whence) {
    auto& stream = *static_cast<MemoryStream*>(source);
    const auto size = static_cast<ogg_int64_t>(stream.bytes.size());
    ogg_int64_t target = offset;
    if (whence == SEEK_CUR) target += static_cast<ogg_int64_t>(stream.position);
    if (whence == SEEK_END) target += size;
    if (target < 0 || target > size) return -1;
    stream.position = static_cast<size_t>(target);
    return 0;
}

long tellStream(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->position); }

std::string vorbisError(int code) {
    switch (code) {
        case OV_ENOTVORBIS: return "not an Ogg Vorbis stream";
        case OV_EBADHEADER: return "bad Vorbis header";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EREAD: return "read error";
        case OV_EFAULT: return "decoder fault";
        case OV_EBADLINK: return "damaged stream";
        default: return "Vorbis error " + std::to_string(code);
    }
}

}  // namespace

bool looksLikeOgg(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

std::string decodeOggVorbis(std::span<const uint8_t> bytes, DecodedAudio& out) {
    MemoryStream stream{bytes};
    const ov_callbacks callbacks{readStream, seekStream, nullptr, tellStream};
    OggVorbis_File file;
    if (int code = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks); code < 0) return vorbisError(code);

    std::string error;
    const vorbis_info* info = ov_info(&file, -1);
    const int channels = info ? info->channels : 0;
    const int frequency = info ? static_cast<int>(info->rate) : 0;
    if (channels != 1 && channels != 2) {
        error = "unsupported channel count " + std::to_string(channels) + " (1 or 2)";
    } else if (frequency <= 0) {
        error = "sample rate is 0";
    }
    if (error.empty()) {
        if (ogg_int64_t total = ov_pcm_total(&file, -1); total > 0) {
            out.pcm.reserve(static_cast<size_t>(total) * static_cast<size_t>(channels));
        }
        char buffer[16384];
        int section = 0;
        for (;;) {
            // Little-endian, 16-bit, signed.
            const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
            if (got == 0) break;
            if (got == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
            if (got < 0) {
                error = vorbisError(static_cast<int>(got));
                break;
            }
            const vorbis_info* part = ov_info(&file, section);
            if (!part || part->channels != channels || part->rate != info->rate) {
                error = "chained streams change the channel count or sample rate";
                break;
            }
            const auto* raw = reinterpret_cast<const uint8_t*>(buffer);
            for (long i = 0; i + 1 < got; i += 2) {
                out.pcm.push_back(static_cast<int16_t>(raw[i] | (raw[i + 1] << 8)));
            }
        }
    }
    ov_clear(&file);
    if (!error.empty()) return error;
    out.channels = channels;
    out.frequency = frequency;
    return {};
}

}  // namespace engine
