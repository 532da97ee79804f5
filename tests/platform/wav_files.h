// WAV files in every layout a user might drop in, made here from a tone: the player's tests feed
// them to the real decoder.
#pragma once

#include <cstdint>
#include <vector>

#include "byte_builder.h"

enum class WavEncoding { Pcm8, Pcm16, Pcm24, Pcm32, Float32, ImaAdpcm, MsAdpcm };

struct WavLayout {
    WavEncoding encoding = WavEncoding::Pcm16;
    int channels = 1;
    std::uint32_t rate = 44100; // declared frames per second
    bool extensible = false;    // the format tag inside a WAVE_FORMAT_EXTENSIBLE header
};

/// A sine at half scale, cyclesPerFrame cycles per frame, frames long; channel c is shifted by
/// a quarter cycle per channel so that the channels differ. Values in [-1, 1].
std::vector<std::vector<double>> tone(int frames, double cyclesPerFrame, int channels);

/// The file: RIFF header, "fmt " (and "fact" for ADPCM), "data". ADPCM files end on a whole
/// block; the tone is padded with its last value.
Bytes wavFile(const WavLayout& layout, const std::vector<std::vector<double>>& channels);

/// The 16-bit samples of the tone as they are written into a 16-bit PCM file, interleaved.
Bytes pcm16Samples(const std::vector<std::vector<double>>& channels);
