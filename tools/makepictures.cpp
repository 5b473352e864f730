// Draws the program's own pictures (backgrounds, dialog pictures, placeholders,
// arrows, button pictures) into the folder given on the command line.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>

namespace {
// Output folder, set once in main from the first argument before anything is drawn; every file
// name passed to sauver is resolved against it.
QString g_dossier;

// Builds the path as folder + '/' + name and hands format and quality straight to QImage::save;
// the default quality of -1 lets Qt pick its own default, which is what all the PNG callers rely
// on, while the backgrounds pass 85 for JPG.
bool sauver(const QImage& image, const QString& nom, const char* format, int qualite = -1)
{
    return image.save(g_dossier + u'/' + nom, format, qualite);
}

// The explicit transparent fill matters because a freshly constructed QImage holds uninitialised
// pixels; premultiplied ARGB keeps antialiased edges blending correctly over that transparency.
QImage toile(int w, int h)
{
    QImage i(w, h, QImage::Format_ARGB32_Premultiplied);
    i.fill(Qt::transparent);
    return i;
}

// Walks 2×branches points spaced π/branches apart, starting at -π/2 so the first tip points
// straight up; even k are tips at radius r, odd k are notches at 0.45r. With 5 branches that is 10
// points 36° apart, and r = 7 gives notches at 3.15.
void etoile(QPainter& p, QPointF c, double r, int branches = 5)
{
    QPainterPath path;
    for (int k = 0; k < branches * 2; ++k) {
        const double a = M_PI / branches * k - M_PI / 2;
        const double rr = (k % 2 == 0) ? r : r * 0.45;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (k == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    p.drawPath(path);
}

// Brim is an ellipse 2s wide and 0.3s tall centred on c; crown is 1.2s wide and rises 1.2s above
// c; the band sits just above the brim. For s = 190 the brim spans 380 px. Leaves the brush on the
// band colour and the pen off, so callers must set their own state afterwards.
void chapeau(QPainter& p, QPointF c, double s, const QColor& couleur)
{
    p.setBrush(couleur);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(c.x() - s, c.y() - s * 0.15, 2 * s, s * 0.3));
    p.drawRect(QRectF(c.x() - s * 0.6, c.y() - s * 1.2, 1.2 * s, s * 1.2));
    p.setBrush(QColor(150, 20, 30));
    p.drawRect(QRectF(c.x() - s * 0.6, c.y() - s * 0.35, 1.2 * s, s * 0.18));
}

// Paints the whole wand dark with round caps, then repaints the first and last 12% of its length
// in a light colour with flat caps so the tips stay inside the dark rounded ends. The pen is left
// on the light colour.
void baguette(QPainter& p, QPointF a, QPointF b, double epaisseur)
{
    p.setPen(QPen(QColor(20, 20, 20), epaisseur, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    const QPointF bout = a + (b - a) * 0.12;
    p.setPen(QPen(QColor(240, 240, 240), epaisseur, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a, bout);
    p.drawLine(b, b + (a - b) * 0.12);
}

// save/restore keep the translate and rotate from leaking into later drawing; the card rectangle
// is centred on the origin, so the rotation turns it about its own centre. Height h = 320 gives a
// 230.4 px wide card and 96 px text.
void carte(QPainter& p, QPointF c, double h, double angle, const QString& valeur, bool rouge)
{
    p.save();
    p.translate(c);
    p.rotate(angle);
    const QRectF r(-h * 0.36, -h / 2, h * 0.72, h);
    p.setPen(QPen(QColor(60, 60, 60), h / 100.0));
    p.setBrush(QColor(250, 248, 240));
    p.drawRoundedRect(r, h * 0.05, h * 0.05);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(int(h * 0.3));
    f.setBold(true);
    p.setFont(f);
    p.setPen(rouge ? QColor(180, 20, 30) : QColor(20, 20, 20));
    p.drawText(r, Qt::AlignCenter, valeur);
    p.restore();
}

// Background number n picks row n-1 of the palette, so n runs 1 to 6 as main passes it; layers are
// gradient, curtains, stars, a motif chosen by n, then the title, saved as imgN.jpg.
void fond(int n)
{
    const int w = 1280, h = 1000;
    // No alpha and no clearing: the gradient fill below covers every pixel.
    QImage i(w, h, QImage::Format_RGB32);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor teintes[6][2] = {
        {QColor(40, 10, 60), QColor(5, 5, 20)},   {QColor(90, 10, 20), QColor(10, 0, 5)},
        {QColor(10, 40, 80), QColor(0, 5, 15)},   {QColor(20, 60, 40), QColor(0, 10, 5)},
        {QColor(70, 50, 10), QColor(10, 5, 0)},   {QColor(50, 50, 60), QColor(5, 5, 10)},
    };
    // Centre sits a little above the middle; radius 0.8w = 1024 px reaches past the corners, so
    // the outer colour only shows at the far edges.
    QRadialGradient g(QPointF(w * 0.5, h * 0.4), w * 0.8);
    g.setColorAt(0, teintes[n - 1][0]);
    g.setColorAt(1, teintes[n - 1][1]);
    p.fillRect(i.rect(), g);
    // A stage curtain on both sides.
    for (int k = 0; k < 2; ++k) {
        // A 90 px gradient repeated by RepeatSpread gives a light/dark fold every 90 px across
        // each curtain.
        QLinearGradient rideau(0, 0, 90, 0);
        rideau.setColorAt(0, QColor(110, 10, 20));
        rideau.setColorAt(0.5, QColor(170, 25, 35));
        rideau.setColorAt(1, QColor(90, 5, 15));
        rideau.setSpread(QGradient::RepeatSpread);
        QPainterPath path;
        // Left curtain is 260 px wide at the top and curves in to 120 px at the bottom; the right
        // one mirrors it with w - x.
        if (k == 0) {
            path.moveTo(0, 0);
            path.lineTo(260, 0);
            path.quadTo(160, h * 0.5, 120, h);
            path.lineTo(0, h);
        } else {
            path.moveTo(w, 0);
            path.lineTo(w - 260, 0);
            path.quadTo(w - 160, h * 0.5, w - 120, h);
            path.lineTo(w, h);
        }
        p.fillPath(path, rideau);
    }
    // Seed derived from n, so each background gets its own star pattern yet redraws identically on
    // every run.
    QRandomGenerator rng(quint32(n * 7919));
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 90; ++k) {
        // Alpha 40 to 159; stars land within x 300–979 and y 40–539 with radius 2 up to but not
        // reaching 9.
        p.setBrush(QColor(255, 240, 200, 40 + int(rng.bounded(120))));
        etoile(p, QPointF(300 + rng.bounded(680), 40 + rng.bounded(500)), 2 + rng.bounded(7.0));
    }
    // Any n other than 1 to 5 falls to default, which is how background 6 gets its hat and
    // question-mark card.
    switch (n) {
    case 1:
        chapeau(p, QPointF(w / 2.0, 720), 190, QColor(15, 15, 15));
        baguette(p, QPointF(760, 430), QPointF(980, 250), 16);
        break;
    case 2:
        carte(p, QPointF(560, 560), 320, -14, QStringLiteral("A♠"), false);
        carte(p, QPointF(700, 540), 320, 10, QStringLiteral("R♥"), true);
        break;
    case 3:
        baguette(p, QPointF(420, 760), QPointF(860, 320), 22);
        break;
    case 4:
        chapeau(p, QPointF(500, 760), 140, QColor(15, 15, 15));
        carte(p, QPointF(800, 560), 280, 18, QStringLiteral("D♦"), true);
        break;
    case 5:
        p.setBrush(QColor(240, 200, 90, 200));
        for (int k = 0; k < 3; ++k)
            p.drawEllipse(QPointF(500 + k * 140, 640 - (k % 2) * 60), 55, 55);
        break;
    default:
        chapeau(p, QPointF(w / 2.0, 700), 150, QColor(15, 15, 15));
        carte(p, QPointF(w / 2.0, 380), 240, 0, QStringLiteral("?"), true);
        break;
    }
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(72);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(QColor(235, 210, 140));
    // Title band is 100 px tall, starting 150 px above the bottom edge.
    p.drawText(QRect(0, h - 150, w, 100), Qt::AlignCenter, QStringLiteral("Ombrelis"));
    // Painting must end before saving so the image is no longer held by the painter.
    p.end();
    sauver(i, QStringLiteral("img%1.jpg").arg(n), "JPG", 85);
}

void rond(const QString& nom, const QColor& couleur, const QString& signe)
{
    QImage i = toile(48, 48);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient centre at (18,16) is up and left of the disc centre (24,24), giving a highlight
    // there that fades to the plain colour.
    QRadialGradient g(QPointF(18, 16), 30);
    g.setColorAt(0, couleur.lighter(150));
    g.setColorAt(1, couleur);
    p.setBrush(g);
    p.setPen(QPen(couleur.darker(140), 2));
    p.drawEllipse(QRectF(3, 3, 42, 42));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(3, 3, 42, 42), Qt::AlignCenter, signe);
    p.end();
    sauver(i, nom, "PNG");
}

void loupe(const QString& nom, int taille)
{
    QImage i = toile(taille, taille);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 48-unit grid scaled by s; for taille = 48, s = 1. The handle goes first so the
    // lens covers its inner end.
    const double s = taille / 48.0;
    p.setPen(QPen(QColor(60, 60, 70), 6 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(30 * s, 30 * s), QPointF(43 * s, 43 * s));
    p.setBrush(QColor(200, 225, 250, 200));
    p.setPen(QPen(QColor(40, 70, 120), 4 * s));
    p.drawEllipse(QPointF(20 * s, 20 * s), 14 * s, 14 * s);
    p.end();
    sauver(i, nom, "PNG");
}

void armoire()
{
    QImage i = toile(48, 48);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(150, 95, 45));
    p.setPen(QPen(QColor(90, 55, 20), 2));
    // One rectangle split by a centre line into two doors, each with a small knob beside the line.
    p.drawRect(QRectF(8, 4, 32, 40));
    p.drawLine(QPointF(24, 4), QPointF(24, 44));
    p.setBrush(QColor(230, 200, 90));
    p.drawEllipse(QPointF(21, 24), 1.8, 1.8);
    p.drawEllipse(QPointF(27, 24), 1.8, 1.8);
    p.end();
    sauver(i, QStringLiteral("armoire.png"), "PNG");
}

void sansPhoto(const QString& nom, int w, int h)
{
    // Opaque light grey base, so no transparent canvas is needed.
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(QColor(235, 235, 235));
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    // Line width scales with width but never drops below 2: 200 px gives 3 (integer division), 480
    // px gives 8.
    p.setPen(QPen(QColor(170, 170, 170), std::max(2, w / 60)));
    p.setBrush(Qt::NoBrush);
    const QRectF cadre(w * 0.25, h * 0.3, w * 0.5, h * 0.38);
    p.drawRoundedRect(cadre, w * 0.03, w * 0.03);
    p.drawEllipse(cadre.center(), cadre.height() * 0.28, cadre.height() * 0.28);
    p.drawRect(QRectF(cadre.left() + cadre.width() * 0.1, cadre.top() - h * 0.06, cadre.width() * 0.22, h * 0.06));
    QFont f(QStringLiteral("DejaVu Sans"));
    // Text size h/12 with a floor of 10: 200 px tall gives 16, 360 px gives 30.
    f.setPixelSize(std::max(10, h / 12));
    p.setFont(f);
    p.setPen(QColor(140, 140, 140));
    p.drawText(QRectF(0, h * 0.74, w, h * 0.2), Qt::AlignCenter, QStringLiteral("Pas de photo"));
    p.end();
    sauver(i, nom, "PNG");
}

void fleche(const QString& nom, bool droite, bool active)
{
    QImage i = toile(32, 32);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Both directions share the same 32×32 box; only the point order is mirrored, and the disabled
    // variants just swap to greys.
    if (droite) {
        path.moveTo(8, 4);
        path.lineTo(26, 16);
        path.lineTo(8, 28);
    } else {
        path.moveTo(24, 4);
        path.lineTo(6, 16);
        path.lineTo(24, 28);
    }
    path.closeSubpath();
    p.setPen(QPen(active ? QColor(20, 60, 120) : QColor(150, 150, 150), 2));
    p.setBrush(active ? QColor(60, 130, 210) : QColor(210, 210, 210));
    p.drawPath(path);
    p.end();
    sauver(i, nom, "PNG");
}

// The assistants' side pictures share a starry night sky.
void cielAssistant(QPainter& p, quint32 graine, int etoiles, double hauteur)
{
    // Fills the full 150×300 picture, so the RGB32 images built by both assistants need no
    // clearing; stars are confined to the top hauteur pixels, and the fixed seed keeps their
    // layout stable.
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 300);
    g.setColorAt(0, QColor(60, 15, 90));
    g.setColorAt(1, QColor(10, 5, 30));
    p.fillRect(QRect(0, 0, 150, 300), g);
    p.setPen(Qt::NoPen);
    QRandomGenerator rng(graine);
    for (int k = 0; k < etoiles; ++k) {
        p.setBrush(QColor(255, 235, 180, 60 + int(rng.bounded(150))));
        etoile(p, QPointF(rng.bounded(150), rng.bounded(hauteur)), 2 + rng.bounded(4.0));
    }
}

void assistant()
{
    QImage i(150, 300, QImage::Format_RGB32);
    QPainter p(&i);
    // Seed 42 with 25 stars in the top 180 px, leaving the lower sky clear for the hat and wand.
    cielAssistant(p, 42, 25, 180);
    chapeau(p, QPointF(75, 240), 55, QColor(10, 10, 10));
    baguette(p, QPointF(95, 180), QPointF(135, 120), 6);
    p.end();
    sauver(i, QStringLiteral("wizard.png"), "PNG");
}

// The storage-place assistant's side picture: a wardrobe on the wizard's night sky.
void assistantRangement()
{
    QImage i(150, 300, QImage::Format_RGB32);
    QPainter p(&i);
    cielAssistant(p, 7, 20, 120);
    p.setBrush(QColor(150, 95, 45));
    p.setPen(QPen(QColor(90, 55, 20), 3));
    p.drawRect(QRectF(30, 130, 90, 150));
    p.drawLine(QPointF(75, 130), QPointF(75, 280));
    // Top board is 102 px against a 90 px body, so it overhangs 6 px on each side.
    p.drawRect(QRectF(24, 120, 102, 12));
    p.setBrush(QColor(230, 200, 90));
    p.drawEllipse(QPointF(68, 205), 3, 3);
    p.drawEllipse(QPointF(82, 205), 3, 3);
    p.end();
    sauver(i, QStringLiteral("rangement.png"), "PNG");
}

void bouton(const QString& nom, int genre)
{
    QImage i = toile(24, 24);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    // Values 0–3 and 5–8 have their own drawings; 4 and any other value fall to default and get
    // the pencil.
    switch (genre) {
    case 0:   // add
        p.setPen(QPen(QColor(30, 140, 50), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(12, 4, 12, 20);
        p.drawLine(4, 12, 20, 12);
        break;
    case 1:   // delete
        p.setPen(QPen(QColor(190, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(5, 5, 19, 19);
        p.drawLine(19, 5, 5, 19);
        break;
    case 2:   // find
        p.setPen(QPen(QColor(60, 60, 70), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(15, 15, 21, 21);
        p.setPen(QPen(QColor(40, 70, 120), 2));
        p.setBrush(QColor(200, 225, 250));
        p.drawEllipse(QPointF(10, 10), 7, 7);
        break;
    case 3:   // folder
        p.setPen(QPen(QColor(150, 110, 20), 1.5));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(QRectF(2, 7, 20, 13));
        p.drawRect(QRectF(2, 4, 8, 3));
        break;
    case 5:   // web: a globe
        p.setPen(QPen(QColor(30, 90, 160), 1.6));
        p.setBrush(QColor(190, 220, 250));
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 4, 9);
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        p.drawLine(QPointF(12, 3), QPointF(12, 21));
        break;
    case 6:   // move up
    case 7: { // move down
        const bool haut = genre == 6;
        p.setPen(QPen(QColor(20, 70, 140), 1.2));
        p.setBrush(QColor(70, 140, 220));
        // Up puts the tip at y 3 and the shaft end at 21; down swaps the two, so one polygon
        // serves both.
        const double pointe = haut ? 3 : 21, base = 12, queue = haut ? 21 : 3;
        p.drawPolygon(QPolygonF({QPointF(12, pointe), QPointF(21, base), QPointF(15.5, base), QPointF(15.5, queue),
                                 QPointF(8.5, queue), QPointF(8.5, base), QPointF(3, base)}));
        break;
    }
    case 8: { // PDF document: a page with a folded corner and a red band
        p.setPen(QPen(QColor(90, 90, 90), 1.2));
        p.setBrush(Qt::white);
        // The page outline has its top-right corner cut between (15,2) and (20,7); the polyline
        // then draws the fold inside that cut.
        p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(15, 2), QPointF(20, 7), QPointF(20, 22), QPointF(4, 22)}));
        p.drawPolyline(QPolygonF({QPointF(15, 2), QPointF(15, 7), QPointF(20, 7)}));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        // The band is drawn after the page and is wider than it (x 1 to 23), so it sticks out past
        // both page edges.
        p.drawRect(QRectF(1, 11, 22, 8));
        p.setPen(Qt::white);
        // A default font with only size and weight set, unlike the named fonts used elsewhere.
        QFont f;
        f.setPixelSize(7);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(1, 11, 22, 8), Qt::AlignCenter, QStringLiteral("PDF"));
        break;
    }
    default:  // edit
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.setBrush(QColor(250, 210, 80));
        p.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(6, 14), QPointF(17, 3), QPointF(21, 7), QPointF(10, 18)}));
        break;
    }
    p.end();
    sauver(i, nom, "PNG");
}
} // namespace

int main(int argc, char** argv)
{
    // A QGuiApplication must exist before QPainter can render text, which several pictures need.
    QGuiApplication app(argc, argv);
    // Without a folder argument the program exits with 2 and writes nothing.
    if (argc < 2)
        return 2;
    g_dossier = QString::fromLocal8Bit(argv[1]);
    // mkpath creates the folder and any missing parents, and succeeds if it already exists.
    QDir().mkpath(g_dossier);
    for (int n = 1; n <= 6; ++n)
        fond(n);
    rond(QStringLiteral("error.png"), QColor(200, 30, 30), QStringLiteral("✕"));
    rond(QStringLiteral("info.png"), QColor(40, 110, 200), QStringLiteral("i"));
    rond(QStringLiteral("question.png"), QColor(40, 150, 80), QStringLiteral("?"));
    loupe(QStringLiteral("search.png"), 48);
    armoire();
    sansPhoto(QStringLiteral("nophoto.png"), 200, 200);
    sansPhoto(QStringLiteral("nophoto-big.png"), 480, 360);
    fleche(QStringLiteral("arrow_left.png"), false, true);
    fleche(QStringLiteral("arrow_left_disabled.png"), false, false);
    fleche(QStringLiteral("arrow_right.png"), true, true);
    fleche(QStringLiteral("arrow_right_disabled.png"), true, false);
    assistant();
    assistantRangement();
    {
        // The program's icon: a top hat and a wand.
        QImage i = toile(64, 64);
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        // Icon background: a rounded square in the sky's top colour, drawn before the hat, wand
        // and star.
        p.setBrush(QColor(60, 15, 90));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0, 0, 64, 64), 12, 12);
        chapeau(p, QPointF(30, 50), 22, QColor(5, 5, 5));
        baguette(p, QPointF(40, 34), QPointF(58, 10), 4);
        p.setBrush(QColor(255, 230, 150));
        etoile(p, QPointF(14, 14), 7);
        p.end();
        sauver(i, QStringLiteral("icone.png"), "PNG");
    }
    bouton(QStringLiteral("add.png"), 0);
    bouton(QStringLiteral("delete.png"), 1);
    bouton(QStringLiteral("find.png"), 2);
    bouton(QStringLiteral("folder.png"), 3);
    // Genre 4 has no case of its own; the default branch draws this pencil.
    bouton(QStringLiteral("edit.png"), 4);
    bouton(QStringLiteral("web.png"), 5);
    bouton(QStringLiteral("up.png"), 6);
    bouton(QStringLiteral("down.png"), 7);
    bouton(QStringLiteral("pdf.png"), 8);
    return 0;
}
