// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the alarm sound: a bright three-note chime, repeated, about three
// seconds long, as a 16-bit mono PCM WAV file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Appends the low bytes of v, least significant first, whatever the host's byte order: 44100
// (0xAC44) over 4 bytes gives 44 AC 00 00. bytes must not exceed 4, the width of v.
void PutLE(std::vector<uint8_t>& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// A bell-like note: fundamental with two soft partials and an exponential decay.
void AddNote(std::vector<double>& buf, double start, double freq, double length, double gain)
{
    const int first = int(start * kRate);
    const int count = int(length * kRate);
    // The buffer's end cuts a note short: the last one starts at 2.32 s and would run to 3.22 s,
    // past the 3.2 s buffer.
    for (int i = 0; i < count && first + i < int(buf.size()); ++i) {
        const double t = double(i) / kRate;
        // A 5 ms rise from zero avoids a click at the start.
        const double attack = std::min(1.0, t / 0.005);
        const double env = attack * std::exp(-t * 4.0);
        const double s = std::sin(2 * kPi * freq * t) + 0.35 * std::sin(2 * kPi * 2 * freq * t) +
                         0.12 * std::sin(2 * kPi * 3 * freq * t);
        // Adds rather than assigns, because notes start 0.16 s apart but last 0.9 s and so
        // overlap.
        buf[first + i] += gain * env * s;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.wav\n", argv[0]);
        return 2;
    }
    const double seconds = 3.2;
    std::vector<double> buf(size_t(seconds * kRate), 0.0);
    const double notes[] = {880.0, 1108.73, 1318.51}; // A5, C#6, E6
    for (int rep = 0; rep < 3; ++rep) {
        const double base = rep * 1.0;
        for (int n = 0; n < 3; ++n)
            AddNote(buf, base + n * 0.16, notes[n], 0.9, 0.28);
    }
    std::vector<uint8_t> out;
    const uint32_t dataBytes = uint32_t(buf.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts all that follows this field: 36 header bytes plus the samples.
    PutLE(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(out, 16, 4);
    PutLE(out, 1, 2); // PCM
    PutLE(out, 1, 2); // mono
    PutLE(out, kRate, 4);
    // Bytes per second, then bytes per sample frame.
    PutLE(out, kRate * 2, 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLE(out, dataBytes, 4);
    for (double v : buf) {
        const double c = std::max(-1.0, std::min(1.0, v));
        // Negative samples keep their two's complement bits: -1.0 becomes -32000, stored as 00 83.
        PutLE(out, uint32_t(uint16_t(int16_t(std::lround(c * 32000)))), 2);
    }
    FILE* f = std::fopen(argv[1], "wb");
    if (!f)
        return 1;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose comes first so the file is closed even after a short write, and a failed final flush
    // also returns 1.
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
