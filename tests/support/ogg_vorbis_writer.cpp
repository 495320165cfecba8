/*
 * Synthesises a sine melody and encodes it straight to disk with libvorbisenc, so a track of any
 * length needs only a block of samples in memory at a time. The three header packets go first,
 * then each block is analysed and its packets are drained before the next is made. An empty block
 * ends the stream. Encoder holds the library's state and clears it on every return path, while
 * writePages moves finished Ogg pages to the file.
 */
#include "tests/support/ogg_vorbis_writer.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <numbers>

namespace testing_support {
namespace {

// Everything libvorbisenc needs, cleared in the reverse order it was set up.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Set once dsp, block and stream are all initialised. When the layout is refused before that,
    // the destructor must clear only info and comment.
    bool analysing = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

// Without flush only pages that have filled up are written; with it a partly filled page goes out
// too. Each page points into the stream's own memory, so it is written before the next is asked
// for.
void writePages(ogg_stream_state& stream, std::ofstream& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}

}  // namespace

std::string writeOggVorbis(const std::filesystem::path& file, const OggVorbisTrack& track) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return "cannot write " + file.string();
    Encoder encoder;
    if (vorbis_encode_init_vbr(&encoder.info, track.channels, track.frequency, track.quality) != 0) {
        return "libvorbisenc refuses this layout";
    }
    vorbis_analysis_init(&encoder.dsp, &encoder.info);
    vorbis_block_init(&encoder.dsp, &encoder.block);
    ogg_stream_init(&encoder.stream, 1);
    encoder.analysing = true;

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&encoder.stream, &header);
    ogg_stream_packetin(&encoder.stream, &commentHeader);
    ogg_stream_packetin(&encoder.stream, &codeHeader);
    // Flushed because Vorbis audio must begin on a fresh page after the headers.
    writePages(encoder.stream, out, true);

    // One second at 22050 Hz takes five blocks of 4096, one of 1570 and then the empty one. A
    // length of zero goes straight to the empty one.
    const auto total = static_cast<int64_t>(std::llround(track.seconds * track.frequency));
    constexpr int64_t kBlock = 4096;
    for (int64_t done = 0;; done += kBlock) {
        const int64_t frames = std::min(kBlock, total - done);
        if (frames > 0) {
            float** buffer = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(frames));
            for (int64_t i = 0; i < frames; ++i) {
                // Time runs from the start of the track, not of the block, so the wave continues
                // smoothly across blocks. At 6.3 s the note is step 1, about 233 Hz.
                const double t = static_cast<double>(done + i) / track.frequency;
                // A note a second from a small scale, and a fifth above it in the second channel.
                const double note = 220.0 * std::pow(2.0, (static_cast<int64_t>(t) % 5) / 12.0);
                for (int c = 0; c < track.channels; ++c) {
                    buffer[c][i] = 0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * note * (c ? 1.5 : 1.0) * t));
                }
            }
            vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(frames));
        } else {
            vorbis_analysis_wrote(&encoder.dsp, 0);  // the end of the stream
        }
        // The encoder holds samples back, so one write may yield no block or several.
        while (vorbis_analysis_blockout(&encoder.dsp, &encoder.block) == 1) {
            vorbis_analysis(&encoder.block, nullptr);
            vorbis_bitrate_addblock(&encoder.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&encoder.dsp, &packet)) {
                ogg_stream_packetin(&encoder.stream, &packet);
                writePages(encoder.stream, out, false);
            }
        }
        if (frames <= 0) break;
    }
    writePages(encoder.stream, out, true);
    // A failed stream stays failed, so this one check also catches errors from earlier pages.
    return out ? std::string() : "write error on " + file.string();
}

}  // namespace testing_support
