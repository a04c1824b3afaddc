// How close a picture of art comes to the picture it was made of: both are laid on white, the
// background of a line under the Classic rules and of the export's default colours, and the
// source is scaled to the art's pixels; then the
// mean structural similarity of their luminance (Wang, Bovik, Sheikh and Simoncelli 2004: a
// Gaussian window of 11 pixels, sigma 1.5, K1 0.01, K2 0.03, over the places the window fits) and
// the mean CIEDE2000 difference of their colours. Prints both on one line.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

using Plane = std::vector<double>;

// Rows are stored one after another, so pixel (3, 2) of an image 10 wide lands at index 23. The
// channels are weighted as stored, still gamma-coded. Each row is read as QRgb, so the image must
// have a 32-bit format.
Plane Luminance(const QImage& image) {
    Plane plane(static_cast<std::size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            plane[static_cast<std::size_t>(y) * image.width() + x] =
                0.299 * qRed(line[x]) + 0.587 * qGreen(line[x]) + 0.114 * qBlue(line[x]);
    }
    return plane;
}

// Both images must have the same size, since only `a` is asked for its own. Identical images give
// 1; an image under 11 pixels on either side has no place for the window and gives 0.
double Ssim(const QImage& a, const QImage& b) {
    const int w = a.width();
    const int h = a.height();
    constexpr int Size = 11;
    constexpr int Half = Size / 2;
    std::array<double, Size> weights{};
    double sum = 0;
    for (int i = 0; i < Size; ++i) {
        weights[i] = std::exp(-((i - Half) * (i - Half)) / (2 * 1.5 * 1.5));
        sum += weights[i];
    }
    // With the weights summing to 1, their products over the square window also sum to 1, so the
    // sums below are true weighted means.
    for (double& weight : weights)
        weight /= sum;
    const Plane x = Luminance(a);
    const Plane y = Luminance(b);
    const auto at = [w](const Plane& p, int px, int py) {
        return p[static_cast<std::size_t>(py) * w + px];
    };
    // These come to 6.5025 and 58.5225 and keep the divisor above zero where a window is black or
    // flat in both images.
    const double c1 = (0.01 * 255) * (0.01 * 255);
    const double c2 = (0.03 * 255) * (0.03 * 255);
    double total = 0;
    long long count = 0;
    // The centre stays 5 pixels from every edge: a height of 20 gives rows 5 to 14.
    for (int cy = Half; cy + Half < h; ++cy) {
        for (int cx = Half; cx + Half < w; ++cx) {
            double mx = 0, my = 0, xx = 0, yy = 0, xy = 0;
            for (int j = -Half; j <= Half; ++j) {
                for (int i = -Half; i <= Half; ++i) {
                    const double weight = weights[i + Half] * weights[j + Half];
                    const double vx = at(x, cx + i, cy + j);
                    const double vy = at(y, cx + i, cy + j);
                    mx += weight * vx;
                    my += weight * vy;
                    xx += weight * vx * vx;
                    yy += weight * vy * vy;
                    xy += weight * vx * vy;
                }
            }
            // Variance and covariance as the mean of the products less the product of the means,
            // which needs one pass over the window.
            const double sx = xx - mx * mx;
            const double sy = yy - my * my;
            const double sxy = xy - mx * my;
            total +=
                ((2 * mx * my + c1) * (2 * sxy + c2)) / ((mx * mx + my * my + c1) * (sx + sy + c2));
            ++count;
        }
    }
    return count > 0 ? total / count : 0;
}

struct Lab {
    double L, a, b;
};

// Undoes the sRGB curve, goes to XYZ divided by the white point, then to Lab. White comes out at L
// 100 with a and b near 0; alpha is ignored.
Lab ToLab(QRgb rgb) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(qRed(rgb)), g = linear(qGreen(rgb)), b = linear(qBlue(rgb));
    // sRGB to XYZ, D65 white.
    const double X = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double Y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double Z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const auto f = [](double t) {
        // The straight part meets the cube root at 6/29 and gives 16/116 for 0, so black gets L 0.
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

// Sharma, Wu and Dalal's formulation of CIEDE2000, with kL = kC = kH = 1.
double Ciede2000(const Lab& p, const Lab& q) {
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cMean = (c1 + c2) / 2;
    const double c7 = std::pow(cMean, 7);
    // Stretches the a axis for near-neutral colours: g is 0.5 at zero chroma, about 0.15 at 25 and
    // close to 0 for vivid colours.
    const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    const auto hue = [](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = std::atan2(b, a) * 180 / Pi;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.L - p.L;
    const double dC = cp2 - cp1;
    double dh = 0;
    // A grey has no hue, so the hue difference stays 0. Otherwise it takes the short way round:
    // from 350 to 10 is -340, which becomes 20.
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(dh / 2 * Pi / 180);
    const double lMean = (p.L + q.L) / 2;
    const double cpMean = (cp1 + cp2) / 2;
    // If one colour is grey its hue is 0, so the plain sum is the other colour's hue. Hues more
    // than 180 apart average across zero: 300 and 20 give 340, not 160.
    double hMean = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) <= 180)
            hMean = (h1 + h2) / 2;
        else
            hMean = (h1 + h2 < 360) ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t =
        1 - 0.17 * std::cos((hMean - 30) * Pi / 180) + 0.24 * std::cos(2 * hMean * Pi / 180) +
        0.32 * std::cos((3 * hMean + 6) * Pi / 180) - 0.20 * std::cos((4 * hMean - 63) * Pi / 180);
    const double dTheta = 30 * std::exp(-((hMean - 275) / 25) * ((hMean - 275) / 25));
    const double cp7 = std::pow(cpMean, 7);
    const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    const double sl =
        1 + 0.015 * (lMean - 50) * (lMean - 50) / std::sqrt(20 + (lMean - 50) * (lMean - 50));
    const double sc = 1 + 0.045 * cpMean;
    const double sh = 1 + 0.015 * cpMean * t;
    // Couples the chroma and hue differences, most strongly for saturated colours around hue 275,
    // and fades out away from it.
    const double rt = -std::sin(2 * dTheta * Pi / 180) * rc;
    return std::sqrt((dL / sl) * (dL / sl) + (dC / sc) * (dC / sc) + (dH / sh) * (dH / sh) +
                     rt * (dC / sc) * (dH / sh));
}

// Walks both images by the size of `a`, so `b` must match it; both need 32-bit pixels, and `a` at
// least one.
double MeanCiede2000(const QImage& a, const QImage& b) {
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            total += Ciede2000(ToLab(la[x]), ToLab(lb[x]));
    }
    return total / (static_cast<double>(a.width()) * a.height());
}

} // namespace

int main(int argc, char** argv) {
    // Built before the count is checked, because Qt takes its own options, such as -platform, out
    // of argc and argv.
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_compare SOURCE ART.png\n");
        return 2;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    const QImage drawn(QString::fromLocal8Bit(argv[2]));
    if (source.isNull() || drawn.isNull()) {
        std::fprintf(stderr, "picture_compare: a picture cannot be read\n");
        return 1;
    }
    // The export leaves cells that no line reaches transparent: they show the line background.
    const auto onWhite = [](const QImage& image) {
        QImage laid(image.size(), QImage::Format_RGB32);
        laid.fill(Qt::white);
        // The temporary painter ends with this statement, before the image it paints on is
        // returned.
        QPainter(&laid).drawImage(0, 0, image);
        return laid;
    };
    const QImage art = onWhite(drawn);
    const QImage laid = onWhite(source);
    // Ignoring the aspect ratio gives exactly the art's size, which both measures rely on. Smooth
    // scaling may change the pixel format, so it is set back to the 32-bit one they read.
    const QImage scaled = laid.scaled(art.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    std::printf("%.4f %.2f\n", Ssim(scaled, art), MeanCiede2000(scaled, art));
    return 0;
}
