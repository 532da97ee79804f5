/*
 * Builds complete WAV files in memory from per-channel sample arrays whose values are meant to lie
 * in [-1, 1], and makes sine test signals. wavFile picks an encoder (pcmData for PCM and float,
 * imaData or msData for the two ADPCM forms), pads ADPCM input to whole blocks, and then wraps the
 * data in a RIFF container with a fmt chunk, a fact chunk for ADPCM, and a data chunk. formatBody
 * fills the fmt fields from the layout and from the block size and frames per block that wavFile
 * works out. Each ADPCM encoder keeps one state struct per channel that tracks what a decoder
 * would reconstruct, so every code is chosen against the decoder's view rather than the exact
 * input.
 */
#include "wav_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

using Channels = std::vector<std::vector<double>>;

// Blocks of 256 bytes per channel, as common encoders write them.
constexpr int adpcmBlockBytesPerChannel = 256;

// Byte by byte: GCC 12 in Release warns of an overflow that is not there for a range insert.
void putTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

// The size field holds the unpadded body length, and an odd body gets one zero pad byte after it:
// a 5-byte body writes 5, then 6 bytes.
void putChunk(Bytes& b, const char* tag, const Bytes& body) {
    putTag(b, tag);
    put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) {
        b.push_back(0);
    }
}

std::int16_t to16(double v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

// For ADPCM this is the nibble width that goes into the fmt chunk's bits field; 0 is returned only
// for a value outside the enum.
int bitsOf(WavEncoding e) {
    switch (e) {
    case WavEncoding::Pcm8:
        return 8;
    case WavEncoding::Pcm16:
        return 16;
    case WavEncoding::Pcm24:
        return 24;
    case WavEncoding::Pcm32:
    case WavEncoding::Float32:
        return 32;
    case WavEncoding::ImaAdpcm:
    case WavEncoding::MsAdpcm:
        return 4;
    }
    return 0;
}

// Format tag for the fmt chunk, and also the subformat field when the layout is extensible; every
// PCM width falls to the default of 1.
unsigned tagOf(WavEncoding e) {
    switch (e) {
    case WavEncoding::Float32:
        return 3;
    case WavEncoding::ImaAdpcm:
        return 0x11;
    case WavEncoding::MsAdpcm:
        return 2;
    default:
        return 1;
    }
}

// Interleaved samples of a PCM or float layout.
Bytes pcmData(WavEncoding e, const Channels& channels) {
    Bytes b;
    // Interleaves frame by frame. Every channel is read at the first channel's indices, so each
    // must be at least that long.
    for (std::size_t i = 0; i < channels[0].size(); ++i) {
        for (const auto& channel : channels) {
            const double v = std::clamp(channel[i], -1.0, 1.0);
            switch (e) {
            case WavEncoding::Pcm8:
                // Unsigned 8-bit with 128 as silence: -1 gives 1, 0 gives 128, 1 gives 255.
                b.push_back(static_cast<std::uint8_t>(std::lround(128.0 + 127.0 * v)));
                break;
            case WavEncoding::Pcm16:
                put16(b, static_cast<std::uint16_t>(to16(v)));
                break;
            case WavEncoding::Pcm24: {
                // A negative sample wraps to two's complement, so the three bytes written are the
                // low 16 bits through put16, then bits 16 to 23.
                const auto s = static_cast<std::uint32_t>(std::lround(8388607.0 * v));
                put16(b, s & 0xffff);
                b.push_back(static_cast<std::uint8_t>(s >> 16));
                break;
            }
            case WavEncoding::Pcm32:
                put32(b, static_cast<std::uint32_t>(std::lround(2147483647.0 * v)));
                break;
            case WavEncoding::Float32: {
                // Stores the float's bit pattern unchanged; only the conversion to single
                // precision rounds.
                const float f = static_cast<float>(v);
                std::uint32_t bits = 0;
                std::memcpy(&bits, &f, sizeof bits);
                put32(b, bits);
                break;
            }
            default:
                break;
            }
        }
    }
    return b;
}

// IMA ADPCM: per channel a 4-byte header (first sample, step index), then groups of 8 samples
// per channel in 4 bytes, low nibble first.
const int imaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the code's three magnitude bits: small codes lower the step index by one, large ones
// raise it by up to 8.
const int imaIndexShift[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// Both fields carry over from sample to sample; imaData resets predictor at each block but keeps
// index from the block before.
struct ImaState {
    int predictor = 0;
    int index = 0;

    std::uint8_t encode(int sample) {
        int step = imaSteps[index];
        int difference = sample - predictor;
        std::uint8_t code = 0;
        if (difference < 0) {
            code = 8;
            difference = -difference;
        }
        // Adds the step in binary pieces. From predictor 0, index 0 (step 7) and sample 20: 20>=7
        // sets bit 4, 13>=3 sets 2 and 10>=1 sets 1, giving code 7, change 0+7+3+1=11, new
        // predictor 11 and index 8.
        int change = step >> 3;
        for (std::uint8_t bit = 4; bit != 0; bit >>= 1, step >>= 1) {
            if (difference >= step) {
                code |= bit;
                difference -= step;
                change += step;
            }
        }
        // Bit 8 marks a negative difference; clamping keeps the predictor inside the 16-bit range.
        predictor = std::clamp(predictor + ((code & 8) != 0 ? -change : change), -32768, 32767);
        index = std::clamp(index + imaIndexShift[code & 7], 0, 88);
        return code;
    }
};

// The header's sample, then two a byte.
constexpr int imaFramesPerBlock = 1 + (adpcmBlockBytesPerChannel - 4) * 2;

// Each block holds 505 frames per channel: four header bytes, then 63 groups of 8 samples in 4
// bytes, totalling 256 bytes. The caller must pad to whole blocks, because the inner loops read up
// to start+504.
Bytes imaData(const Channels& channels) {
    const int count = static_cast<int>(channels.size());
    const int perBlock = imaFramesPerBlock;
    std::vector<ImaState> states(channels.size());
    Bytes b;
    for (std::size_t start = 0; start < channels[0].size(); start += perBlock) {
        for (int c = 0; c < count; ++c) {
            // The header stores the block's first sample exactly and the encoder then predicts
            // from it, while index carries over from the last block.
            states[c].predictor = to16(channels[c][start]);
            put16(b, static_cast<std::uint16_t>(states[c].predictor));
            b.push_back(static_cast<std::uint8_t>(states[c].index));
            b.push_back(0);
        }
        // Groups start at 1 because frame 0 is in the header; the 8 samples of one channel come
        // before those of the next.
        for (int group = 1; group < perBlock; group += 8) {
            for (int c = 0; c < count; ++c) {
                for (int k = 0; k < 8; k += 2) {
                    const std::size_t i = start + group + k;
                    const std::uint8_t low = states[c].encode(to16(channels[c][i]));
                    const std::uint8_t high = states[c].encode(to16(channels[c][i + 1]));
                    b.push_back(static_cast<std::uint8_t>(low | (high << 4)));
                }
            }
        }
    }
    return b;
}

// MS ADPCM with the seven standard predictors; every block uses the first (the previous sample).
const int msCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                  {240, 0}, {460, -208}, {392, -232}};
const int msAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                              768, 614, 512, 409, 307, 230, 230, 230};

// sample1 is the latest decoded sample and sample2 the one before it; delta is the step size, and
// it starts at its lower limit of 16.
struct MsState {
    int sample1 = 0;
    int sample2 = 0;
    int delta = 16;

    // Chooses the nibble nearest the sample, then steps exactly as a decoder does.
    std::uint8_t encode(int sample) {
        // Only pair 0 is used, so the prediction equals sample1 and sample2 is multiplied by 0.
        const int predicted =
            (sample1 * msCoefficients[0][0] + sample2 * msCoefficients[0][1]) / 256;
        // Rounds the error to whole steps in the 4-bit signed range: from sample1 1000, delta 16
        // and sample 1100, error is lround(6.25)=6, decoded is 1096.
        const int error = std::clamp(
            static_cast<int>(std::lround(static_cast<double>(sample - predicted) / delta)), -8, 7);
        const int decoded = std::clamp(predicted + error * delta, -32768, 32767);
        // Keeps the low four bits of the two's complement error, so -3 becomes nibble 13.
        const auto nibble = static_cast<std::uint8_t>(error & 15);
        sample2 = sample1;
        sample1 = decoded;
        // Scales the step by the adaptation entry for the nibble over 256: nibble 6 makes delta 16
        // become 16*512/256=32.
        delta = std::clamp(delta * msAdaptation[nibble] / 256, 16, 65535);
        return nibble;
    }
};

// The header's two samples, then two a byte.
constexpr int msFramesPerBlock = 2 + (adpcmBlockBytesPerChannel - 7) * 2;

// Mono blocks hold a 7-byte header and 249 bytes for 498 nibbles, so 256 bytes in all, with
// padding to whole blocks needed as in imaData.
Bytes msData(const Channels& channels) {
    const int count = static_cast<int>(channels.size());
    const int perBlock = msFramesPerBlock;
    Bytes b;
    for (std::size_t start = 0; start < channels[0].size(); start += perBlock) {
        // State is rebuilt for every block, so each block starts at delta 16 with no history from
        // the block before.
        std::vector<MsState> states(channels.size());
        for (int c = 0; c < count; ++c) {
            b.push_back(0); // predictor 0
        }
        for (int c = 0; c < count; ++c) {
            put16(b, static_cast<std::uint16_t>(states[c].delta));
        }
        for (int c = 0; c < count; ++c) {
            // Frames 0 and 1 go in the header: the later one is written first, then the earlier
            // one, each as a group over all channels.
            states[c].sample2 = to16(channels[c][start]);
            states[c].sample1 = to16(channels[c][start + 1]);
            put16(b, static_cast<std::uint16_t>(states[c].sample1));
        }
        for (int c = 0; c < count; ++c) {
            put16(b, static_cast<std::uint16_t>(states[c].sample2));
        }
        std::vector<std::uint8_t> nibbles;
        for (int f = 2; f < perBlock; ++f) {
            for (int c = 0; c < count; ++c) {
                nibbles.push_back(states[c].encode(to16(channels[c][start + f])));
            }
        }
        // Nibbles interleave channels frame by frame and pack high nibble first, the reverse of
        // the IMA order.
        for (std::size_t n = 0; n + 1 < nibbles.size(); n += 2) {
            b.push_back(static_cast<std::uint8_t>((nibbles[n] << 4) | nibbles[n + 1]));
        }
    }
    return b;
}

// framesPerBlock is 1 for PCM and float, so the byte rate becomes rate*blockAlign; for stereo IMA
// at 44100 Hz it is 44100*512/505, which truncates to 44711.
Bytes formatBody(const WavLayout& layout, std::uint32_t blockAlign, int framesPerBlock) {
    const int bits = bitsOf(layout.encoding);
    const auto channels = static_cast<unsigned>(layout.channels);
    Bytes b;
    put16(b, layout.extensible ? 0xFFFE : tagOf(layout.encoding));
    put16(b, channels);
    put32(b, layout.rate);
    put32(b, static_cast<std::uint32_t>(std::uint64_t{layout.rate} * blockAlign /
                                        static_cast<std::uint64_t>(framesPerBlock)));
    put16(b, blockAlign);
    put16(b, static_cast<unsigned>(bits));
    if (layout.extensible) {
        // Extension size of 22 bytes, then valid bits, channel mask and a subformat built from the
        // tag and a fixed 14-byte tail.
        put16(b, 22);
        put16(b, static_cast<unsigned>(bits));
        put32(b, channels == 2 ? 3 : 4); // front left and right, or front centre
        put16(b, tagOf(layout.encoding));
        const Bytes guidTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), guidTail.begin(), guidTail.end());
    } else if (layout.encoding == WavEncoding::ImaAdpcm) {
        put16(b, 2);
        put16(b, static_cast<unsigned>(framesPerBlock));
    } else if (layout.encoding == WavEncoding::MsAdpcm) {
        // Extension size of 32: frames per block, a count of seven, then the seven coefficient
        // pairs as 16-bit values.
        put16(b, 4 + 7 * 4);
        put16(b, static_cast<unsigned>(framesPerBlock));
        put16(b, 7);
        for (const auto& pair : msCoefficients) {
            put16(b, static_cast<std::uint16_t>(pair[0]));
            put16(b, static_cast<std::uint16_t>(pair[1]));
        }
    } else if (layout.encoding == WavEncoding::Float32) {
        // Float files carry an empty extension.
        put16(b, 0);
    }
    return b;
}

} // namespace

// Each channel is a sine of amplitude 0.5, shifted by a quarter cycle per channel index;
// cyclesPerFrame 0.01 repeats every 100 frames.
std::vector<std::vector<double>> tone(int frames, double cyclesPerFrame, int channels) {
    Channels out(static_cast<std::size_t>(channels));
    for (int c = 0; c < channels; ++c) {
        for (int i = 0; i < frames; ++i) {
            out[c].push_back(0.5 *
                             std::sin(2.0 * std::numbers::pi * (cyclesPerFrame * i + 0.25 * c)));
        }
    }
    return out;
}

// Gives the same bytes as the data chunk of a Pcm16 layout.
Bytes pcm16Samples(const std::vector<std::vector<double>>& channels) {
    return pcmData(WavEncoding::Pcm16, channels);
}

Bytes wavFile(const WavLayout& layout, const std::vector<std::vector<double>>& source) {
    // Copied because ADPCM padding changes the lengths of the channels.
    Channels channels = source;
    const bool ima = layout.encoding == WavEncoding::ImaAdpcm;
    const bool ms = layout.encoding == WavEncoding::MsAdpcm;
    int framesPerBlock = 1;
    std::uint32_t blockAlign =
        static_cast<std::uint32_t>(layout.channels * bitsOf(layout.encoding) / 8);
    if (ima || ms) {
        framesPerBlock = ima ? imaFramesPerBlock : msFramesPerBlock;
        // Each ADPCM block spends 256 bytes per channel, so a stereo block is 512 bytes, while PCM
        // uses channels*bits/8, such as 4 for 16-bit stereo.
        blockAlign = static_cast<std::uint32_t>(adpcmBlockBytesPerChannel * layout.channels);
        const std::size_t frames = channels[0].size();
        // Rounds up to whole blocks: 1000 IMA frames become (1000+504)/505*505=1010, and the new
        // frames repeat the last sample of each channel.
        const std::size_t whole = (frames + framesPerBlock - 1) / framesPerBlock * framesPerBlock;
        for (auto& channel : channels) {
            channel.resize(whole, channel.back());
        }
    }
    const Bytes data = ima  ? imaData(channels)
                       : ms ? msData(channels)
                            : pcmData(layout.encoding, channels);

    Bytes body;
    putTag(body, "WAVE");
    putChunk(body, "fmt ", formatBody(layout, blockAlign, framesPerBlock));
    if (ima || ms) {
        Bytes frames;
        // Holds the padded frame count, so the decoded length includes the repeated samples.
        put32(frames, static_cast<std::uint32_t>(channels[0].size()));
        putChunk(body, "fact", frames);
    }
    putChunk(body, "data", data);

    Bytes file;
    putTag(file, "RIFF");
    // The RIFF size covers everything after this field: the WAVE tag and every chunk, including
    // pad bytes.
    put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}
