#include "BareQrCode.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr int Size = 21;
constexpr int DataCodewords = 19;
constexpr int EccCodewords = 7;

using Grid = std::array<std::array<bool, Size>, Size>; // [row][column]

quint8 multiply(quint8 x, quint8 y)
{
    int z = 0;
    for (int i = 7; i >= 0; --i) {
        z = (z << 1) ^ ((z >> 7) * 0x11d);
        z ^= ((y >> i) & 1) * x;
    }
    return quint8(z);
}

std::vector<quint8> errorCorrection(const std::vector<quint8> &data)
{
    std::vector<quint8> divisor(EccCodewords, 0);
    divisor.back() = 1;
    quint8 root = 1;
    for (int i = 0; i < EccCodewords; ++i) {
        for (size_t j = 0; j < divisor.size(); ++j) {
            divisor[j] = multiply(divisor[j], root);
            if (j + 1 < divisor.size())
                divisor[j] ^= divisor[j + 1];
        }
        root = multiply(root, 2);
    }
    std::vector<quint8> remainder(EccCodewords, 0);
    for (const quint8 byte : data) {
        const quint8 factor = byte ^ remainder.front();
        remainder.erase(remainder.begin());
        remainder.push_back(0);
        for (size_t i = 0; i < remainder.size(); ++i)
            remainder[i] ^= multiply(divisor[i], factor);
    }
    return remainder;
}

std::vector<quint8> codewords(const QByteArray &payload)
{
    std::vector<bool> bits;
    const auto append = [&bits](int value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bits.push_back(((value >> i) & 1) != 0);
    };
    append(0b0100, 4); // byte mode
    append(int(payload.size()), 8);
    for (const char byte : payload)
        append(quint8(byte), 8);
    const int capacity = DataCodewords * 8;
    append(0, std::min(4, capacity - int(bits.size()))); // terminator
    while (bits.size() % 8 != 0)
        bits.push_back(false);
    std::vector<quint8> data;
    for (size_t i = 0; i < bits.size(); i += 8) {
        int byte = 0;
        for (size_t j = 0; j < 8; ++j)
            byte = (byte << 1) | (bits[i + j] ? 1 : 0);
        data.push_back(quint8(byte));
    }
    for (quint8 pad = 0xec; data.size() < DataCodewords; pad ^= 0xec ^ 0x11)
        data.push_back(pad);
    const std::vector<quint8> ecc = errorCorrection(data);
    data.insert(data.end(), ecc.begin(), ecc.end());
    return data;
}

} // namespace

QImage BareQrCode::picture(const QByteArray &payload, int moduleSize)
{
    Q_ASSERT(payload.size() <= DataCodewords - 2);
    Grid dark{};
    Grid function{};
    const auto set = [&](int column, int row, bool isDark) {
        dark[row][column] = isDark;
        function[row][column] = true;
    };

    for (int i = 0; i < Size; ++i) {
        set(6, i, i % 2 == 0);
        set(i, 6, i % 2 == 0);
    }
    for (const auto &[centreColumn, centreRow] : {std::pair{3, 3}, {Size - 4, 3}, {3, Size - 4}}) {
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                const int column = centreColumn + dx;
                const int row = centreRow + dy;
                if (column < 0 || column >= Size || row < 0 || row >= Size)
                    continue;
                const int distance = std::max(std::abs(dx), std::abs(dy));
                set(column, row, distance != 2 && distance != 4);
            }
        }
    }

    // Format information: level L (01), mask 0, with its BCH code.
    const int format = (1 << 3) | 0;
    int remainder = format;
    for (int i = 0; i < 10; ++i)
        remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
    const int formatBits = ((format << 10) | remainder) ^ 0x5412;
    const auto bit = [formatBits](int i) { return ((formatBits >> i) & 1) != 0; };
    for (int i = 0; i <= 5; ++i)
        set(8, i, bit(i));
    set(8, 7, bit(6));
    set(8, 8, bit(7));
    set(7, 8, bit(8));
    for (int i = 9; i < 15; ++i)
        set(14 - i, 8, bit(i));
    for (int i = 0; i < 8; ++i)
        set(Size - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i)
        set(8, Size - 15 + i, bit(i));
    set(8, Size - 8, true);

    const std::vector<quint8> data = codewords(payload);
    size_t index = 0;
    for (int right = Size - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5;
        for (int vertical = 0; vertical < Size; ++vertical) {
            for (int j = 0; j < 2; ++j) {
                const int column = right - j;
                const bool upward = ((right + 1) & 2) == 0;
                const int row = upward ? Size - 1 - vertical : vertical;
                if (function[row][column] || index >= data.size() * 8)
                    continue;
                const bool isDark = ((data[index >> 3] >> (7 - (index & 7))) & 1) != 0;
                // Mask 0 flips every module whose row and column add up to an even number.
                dark[row][column] = isDark != ((row + column) % 2 == 0);
                ++index;
            }
        }
    }

    const int quiet = 4;
    QImage image((Size + 2 * quiet) * moduleSize, (Size + 2 * quiet) * moduleSize,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int row = 0; row < Size; ++row) {
        for (int column = 0; column < Size; ++column) {
            if (dark[row][column])
                painter.fillRect((column + quiet) * moduleSize, (row + quiet) * moduleSize,
                                 moduleSize, moduleSize, Qt::black);
        }
    }
    return image;
}
