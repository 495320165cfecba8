/*
 * Lets libvorbisfile pull bytes from a file or from a span of memory and hands back interleaved
 * 16-bit frames. Both open overloads fill a File, mark it opened once the library accepts the
 * source, and meet in finishOpening, which checks the layout and takes the length. From then on
 * read and seek move one shared decoder position. The first error met by read is kept in error_
 * and stops both of them for good.
 */
#include "engine/audio/ogg_vorbis_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// Shared by all streams, hence atomic: counts added from different threads are not lost.
std::atomic<int64_t> decodedTotal{0};

// libvorbisfile reads through these callbacks, from bytes in memory or from a file.
struct MemorySource {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

// Follows fread: only whole items are copied and their count is returned, 0 at the end. With 10
// bytes left and items of 4, two items (8 bytes) are copied and position stays 2 short of the end.
// position never passes the size, so the subtraction cannot wrap.
size_t readMemory(void* destination, size_t size, size_t count, void* source) {
    auto& stream = *static_cast<MemorySource*>(source);
    if (size == 0) return 0;
    const size_t available = (stream.bytes.size() - stream.position) / size;
    const size_t items = std::min(count, available);
    std::memcpy(destination, stream.bytes.data() + stream.position, items * size);
    stream.position += items * size;
    return items;
}

// A target equal to the size is allowed, because the library seeks to the end to learn the length.
// For 100 bytes, SEEK_END with offset -30 lands on 70. A target out of range returns -1 and leaves
// position as it was.
int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& stream = *static_cast<MemorySource*>(source);
    const auto size = static_cast<ogg_int64_t>(stream.bytes.size());
    ogg_int64_t target = offset;
    if (whence == SEEK_CUR) target += static_cast<ogg_int64_t>(stream.position);
    if (whence == SEEK_END) target += size;
    if (target < 0 || target > size) return -1;
    stream.position = static_cast<size_t>(target);
    return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->position); }

size_t readFile(void* destination, size_t size, size_t count, void* source) {
    return std::fread(destination, size, count, static_cast<std::FILE*>(source));
}

int seekFile(void* source, ogg_int64_t offset, int whence) {
    return fseeko(static_cast<std::FILE*>(source), static_cast<off_t>(offset), whence);
}

long tellFile(void* source) { return static_cast<long>(ftello(static_cast<std::FILE*>(source))); }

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

// The decoder keeps a pointer to `memory` or `handle`'s stream, so a File stays at one heap
// address and only its unique_ptr is moved.
struct OggVorbisStream::File {
    MemorySource memory;
    std::FILE* handle = nullptr;
    OggVorbis_File vorbis{};
    bool opened = false;

    // The decoder goes before the handle it reads from. ov_clear is skipped when opening failed,
    // since the library has then already cleared its own state.
    ~File() {
        if (opened) ov_clear(&vorbis);  // closes nothing itself: the callbacks have no close
        if (handle) std::fclose(handle);
    }
};

std::unique_ptr<OggVorbisStream> OggVorbisStream::open(const std::filesystem::path& path, std::string& error) {
    auto file = std::make_unique<File>();
    file->handle = std::fopen(path.c_str(), "rb");
    if (!file->handle) {
        error = "cannot open the file";
        return nullptr;
    }
    // With no close callback the handle stays ours, so each early return below closes it through
    // ~File.
    const ov_callbacks callbacks{readFile, seekFile, nullptr, tellFile};
    if (int code = ov_open_callbacks(file->handle, &file->vorbis, nullptr, 0, callbacks); code < 0) {
        error = vorbisError(code);
        return nullptr;
    }
    // Set before finishOpening, so a stream refused there still has its decoder state cleared.
    file->opened = true;
    return finishOpening(std::move(file), error);
}

std::unique_ptr<OggVorbisStream> OggVorbisStream::open(std::span<const uint8_t> bytes, std::string& error) {
    auto file = std::make_unique<File>();
    file->memory.bytes = bytes;
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    if (int code = ov_open_callbacks(&file->memory, &file->vorbis, nullptr, 0, callbacks); code < 0) {
        error = vorbisError(code);
        return nullptr;
    }
    file->opened = true;
    return finishOpening(std::move(file), error);
}

// Takes over the File, so a refusal here destroys it. Link -1 means the current one, which is the
// first right after opening; read checks the later links.
std::unique_ptr<OggVorbisStream> OggVorbisStream::finishOpening(std::unique_ptr<File> file, std::string& error) {
    const vorbis_info* info = ov_info(&file->vorbis, -1);
    const int channels = info ? info->channels : 0;
    const int frequency = info ? static_cast<int>(info->rate) : 0;
    if (channels != 1 && channels != 2) {
        error = "unsupported channel count " + std::to_string(channels) + " (1 or 2)";
        return nullptr;
    }
    if (frequency <= 0) {
        error = "sample rate is 0";
        return nullptr;
    }
    auto stream = std::unique_ptr<OggVorbisStream>(new OggVorbisStream(std::move(file)));
    stream->channels_ = channels;
    stream->frequency_ = frequency;
    // ov_pcm_total answers a negative code when the length cannot be known; that becomes 0 frames.
    const ogg_int64_t total = ov_pcm_total(&stream->file_->vorbis, -1);
    stream->frames_ = total > 0 ? static_cast<int64_t>(total) : 0;
    return stream;
}

OggVorbisStream::OggVorbisStream(std::unique_ptr<File> file) : file_(std::move(file)) {}

OggVorbisStream::~OggVorbisStream() = default;

// ov_read may give far less than it is asked for, so this loops until `out` is full, the stream
// ends or an error comes. Frames decoded before an error are still returned; the next call then
// returns 0.
int64_t OggVorbisStream::read(int16_t* out, int64_t frames) {
    if (!error_.empty()) return 0;
    const int64_t frameBytes = 2 * static_cast<int64_t>(channels_);
    auto* bytes = reinterpret_cast<char*>(out);
    int64_t wanted = frames * frameBytes;
    int64_t got = 0;
    // 16-bit signed samples in the machine's own byte order, straight into `out`.
    constexpr int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    while (got < wanted) {
        int section = 0;
        // The library takes an int length, so the request is capped at 65536 bytes, a whole number
        // of frames for 2 or 4 bytes each.
        const int ask = static_cast<int>(std::min<int64_t>(wanted - got, 1 << 16));
        const long result = ov_read(&file_->vorbis, bytes + got, ask, bigEndian, 2, 1, &section);
        if (result == 0) break;           // the end
        if (result == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
        if (result < 0) {
            error_ = vorbisError(static_cast<int>(result));
            break;
        }
        // `section` is the link these samples came from. The check precedes the advance of `got`,
        // so samples of a mismatched link are not counted.
        const vorbis_info* part = ov_info(&file_->vorbis, section);
        if (!part || part->channels != channels_ || part->rate != frequency_) {
            error_ = "chained streams change the channel count or sample rate";
            break;
        }
        got += result;
    }
    const int64_t framesRead = got / frameBytes;
    decodedTotal += framesRead;
    return framesRead;
}

// A negative frame counts as 0. A failed seek returns false but leaves error_ empty.
bool OggVorbisStream::seek(int64_t frame) {
    if (!error_.empty()) return false;
    return ov_pcm_seek(&file_->vorbis, static_cast<ogg_int64_t>(std::max<int64_t>(frame, 0))) == 0;
}

int64_t OggVorbisStream::decodedFrames() { return decodedTotal.load(); }

}  // namespace engine
