#pragma once

#include <QImage>
#include <QString>
#include <string>

// The most pixels a picture may have when its format cannot be decoded smaller (PNG, GIF, BMP):
// at four bytes a pixel, 512 MB while it is read.
inline constexpr long long LargestPicturePixels = 128LL << 20;
// Pictures are decoded no larger than this on their longest side: art of a thousand columns
// of quarter blocks needs half as many, and a 40-megapixel photograph takes a few megabytes.
inline constexpr int LargestDecodedSide = 4096;

struct ReadPictureResult {
    // Null when the picture could not be read.
    QImage image;
    // Why not, in words that follow the file's name.
    std::string problem;
};

// A name that ends as a picture of a format Qt reads does: ".png", ".JPG", ".webp".
bool IsPictureName(const std::string& path);

// Reads a picture as its file's format says (PNG, JPEG, GIF, BMP, WebP and what else Qt reads),
// turned as its camera says and scaled down to at most `largestSide` pixels a side, in ARGB32.
// Damage, a body cut short, a size past the limit and a file that is not a picture each give a
// problem and no image. May be called from any thread.
// With widthWanted, no wider than that either, as when the art needs only so many pixels across.
ReadPictureResult ReadPicture(const QString& path, int largestSide = LargestDecodedSide,
                              int widthWanted = 0);
// The same from bytes in memory, as when the file was read already.
ReadPictureResult ReadPictureBytes(const QByteArray& bytes, int largestSide = LargestDecodedSide);
