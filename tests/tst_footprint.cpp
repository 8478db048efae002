/*
 * Checks the pure geometry functions behind the map footprints with fixed numbers: building a
 * closed outline from a view direction, shifting points by half the map width, making a polygon
 * and placing a label next to a circle. Most checks are table-driven, with a data slot filling
 * rows that the slot of the matching name fetches by column and compares with the result. The
 * recurring arguments 1.5, 20, 100 and 540 describe one map area: 360 degrees at 1.5 pixels per
 * degree give the width 540, with its corner at (20, 100). No state is shared between the tests.
 */
#include "render/footprint.h"

#include <QtTest>

using Points = QVector<QPoint>;
using PointsF = QVector<QPointF>;
// A type must be known to Qt's metatype system before it can be a QTest column, as Points is in
// footprint_data(). The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Points)
Q_DECLARE_METATYPE(PointsF)

class TestFootprint : public QObject {
    Q_OBJECT
  private slots:
    // QtTest finds these slots through the meta-object and pairs them by name: a slot ending in
    // _data runs first, then its partner runs once per row. Rename both together, or the partner
    // loses its table and QFETCH fails.
    void footprint_data();
    void footprint();
    void poleGuardIsEquality();
    void nearPoleRowsReachTheCap();
    void transpose_data();
    void transpose();
    void transpose2_data();
    void transpose2();
    void polyKeepsOrder();
    void emptyLists();
    void inputsAreNotModified();
    void numberPosition_data();
    void numberPosition();
};

namespace {
// Lets the expected outlines be written as plain number pairs. Order is kept, which matters
// because the outlines are compared index by index.
Points pairs(std::initializer_list<std::pair<int, int>> list) {
    Points out;
    for (const auto &p : list)
        out.append(QPoint(p.first, p.second));
    return out;
}
} // namespace

// Expected outlines start at the lowest row on the left, climb to index 6, cross to the right at
// 7, descend to 13 and repeat the first point at 14. The half widths match foh / 2 divided by the
// absolute cosine of the row's pitch: 30 / cos(20) is 31.9, cut to 31. Yaw is added before that
// cut, so yaw 170 gives 138.07 and thus 138, not 139.
void TestFootprint::footprint_data() {
    // The order of the columns fixes the order of the values in each row, and the types must match
    // exactly: a literal 0 instead of 0.0 would be an int and fail the check in the row's operator
    // <<.
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("foh");
    QTest::addColumn<double>("fov");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("ox");
    QTest::addColumn<double>("oy");
    QTest::addColumn<Points>("expected");

    // With scale 1 and origin (-180, -90) the pixels are (X, -Y) of the degree vertices.
    QTest::newRow("degrees at yaw 0, pitch 0") << 0.0 << 0.0 << 60.0 << 40.0 << 1.0 << -180.0 << -90.0
                                               << pairs({{-31, 20},
                                                         {-31, 15},
                                                         {-30, 10},
                                                         {-30, 0},
                                                         {-30, -10},
                                                         {-31, -15},
                                                         {-31, -20},
                                                         {31, -20},
                                                         {31, -15},
                                                         {30, -10},
                                                         {30, 0},
                                                         {30, 10},
                                                         {31, 15},
                                                         {31, 20},
                                                         {-31, 20}});
    // The vertices are whole degrees before scaling: x is (X + 180) * 1.5 + 20 and y is (90 - Y) *
    // 1.5 + 100. For the first vertex, X -31 and Y -20, that is 243.5 and 265, cut to (243, 265).
    QTest::newRow("pixels at yaw 0, pitch 0") << 0.0 << 0.0 << 60.0 << 40.0 << 1.5 << 20.0 << 100.0
                                              << pairs({{243, 265},
                                                        {243, 257},
                                                        {245, 250},
                                                        {245, 235},
                                                        {245, 220},
                                                        {243, 212},
                                                        {243, 205},
                                                        {336, 205},
                                                        {336, 212},
                                                        {335, 220},
                                                        {335, 235},
                                                        {335, 250},
                                                        {336, 257},
                                                        {336, 265},
                                                        {243, 265}});
    // -31 degrees: (149 * 1.5) - 227 = -3.5 is cut toward zero to -3, not down to -4.
    QTest::newRow("pixel truncation toward zero") << 0.0 << 0.0 << 60.0 << 40.0 << 1.5 << -227.0 << 100.0
                                                  << pairs({{-3, 265},
                                                            {-3, 257},
                                                            {-2, 250},
                                                            {-2, 235},
                                                            {-2, 220},
                                                            {-3, 212},
                                                            {-3, 205},
                                                            {89, 205},
                                                            {89, 212},
                                                            {88, 220},
                                                            {88, 235},
                                                            {88, 250},
                                                            {89, 257},
                                                            {89, 265},
                                                            {-3, 265}});
    // A footprint across the seam runs beyond the map: nothing is wrapped.
    QTest::newRow("no wrap at the seam") << 170.0 << 0.0 << 60.0 << 40.0 << 1.0 << -180.0 << -90.0
                                         << pairs({{138, 20},
                                                   {138, 15},
                                                   {139, 10},
                                                   {140, 0},
                                                   {139, -10},
                                                   {138, -15},
                                                   {138, -20},
                                                   {201, -20},
                                                   {201, -15},
                                                   {200, -10},
                                                   {200, 0},
                                                   {200, 10},
                                                   {201, 15},
                                                   {201, 20},
                                                   {138, 20}});
    // The zenith picture's rows above 89 degrees pass the pole: their widths stay positive, so
    // the left edge stays left of the right one and the outline does not cross itself.
    QTest::newRow("zenith") << 0.0 << 90.0 << 60.0 << 40.0 << 1.0 << -180.0 << -90.0
                            << pairs({{-83, -69},
                                      {-106, -73},
                                      {-157, -79},
                                      {-750, -89},
                                      {-191, -99},
                                      {-120, -104},
                                      {-92, -109},
                                      {92, -109},
                                      {120, -104},
                                      {191, -99},
                                      {750, -89},
                                      {157, -79},
                                      {106, -73},
                                      {83, -69},
                                      {-83, -69}});
    // Mirrors the zenith: pitch -90 is treated as -89, so here the first three rows, down to -109
    // degrees, are the ones past the pole. The inner rows lie a little over 15 degrees from the
    // middle, which is why they end at 104 and 73 rather than 104 and 74.
    QTest::newRow("nadir") << 0.0 << -90.0 << 60.0 << 40.0 << 1.0 << -180.0 << -90.0
                           << pairs({{-92, 109},
                                     {-120, 104},
                                     {-191, 99},
                                     {-750, 89},
                                     {-157, 79},
                                     {-106, 73},
                                     {-83, 69},
                                     {83, 69},
                                     {106, 73},
                                     {157, 79},
                                     {750, 89},
                                     {191, 99},
                                     {120, 104},
                                     {92, 109},
                                     {-92, 109}});
}

void TestFootprint::footprint() {
    QFETCH(double, yaw);
    QFETCH(double, pitch);
    QFETCH(double, foh);
    QFETCH(double, fov);
    QFETCH(double, scale);
    QFETCH(double, ox);
    QFETCH(double, oy);
    QFETCH(Points, expected);
    const Points got = polyF12(yaw, pitch, foh, fov, scale, ox, oy);
    // The size is checked first because a failed QCOMPARE leaves the function, so the at() calls
    // below can't run past the end.
    QCOMPARE(got.size(), 15);
    QCOMPARE(got, expected);
    // Each row's left vertex lies left of its right one.
    for (int i = 0; i < 7; ++i)
        QVERIFY2(got.at(i).x() < got.at(13 - i).x(), qPrintable(QString::number(i)));
}

// Only exactly 90 and -90 are replaced, by 89 and -89. It is not a clamp: 89.5 and 95 go through
// unchanged.
void TestFootprint::poleGuardIsEquality() {
    QCOMPARE(polyF12(0, 90, 60, 40, 1.5, 20, 100), polyF12(0, 89, 60, 40, 1.5, 20, 100));
    QCOMPARE(polyF12(0, -90, 60, 40, 1.5, 20, 100), polyF12(0, -89, 60, 40, 1.5, 20, 100));
    QVERIFY(polyF12(0, 89.5, 60, 40, 1.5, 20, 100) != polyF12(0, 89, 60, 40, 1.5, 20, 100));
    QVERIFY(polyF12(0, 95, 60, 40, 1.5, 20, 100) != polyF12(0, 89, 60, 40, 1.5, 20, 100));
    // Pitch 95 is used as it stands: its middle row lies at 95 degrees.
    QCOMPARE(polyF12(0, 95, 60, 40, 1.0, -180, -90).at(3).y(), -95);
}

// Indices 3 and 10 are the left and right ends of the middle row. At 89 degrees, 30 / cos(89)
// would be about 1719, but the half width stops at 750. In pixels that is (-750 + 180) * 1.5 + 20
// = -835 and (750 + 180) * 1.5 + 20 = 1415, far outside the map on both sides.
void TestFootprint::nearPoleRowsReachTheCap() {
    const Points degrees = polyF12(0, 90, 60, 40, 1.0, -180, -90);
    QCOMPARE(degrees.at(3), QPoint(-750, -89));
    QCOMPARE(degrees.at(10), QPoint(750, -89));
    const Points pixels = polyF12(0, 90, 60, 40, 1.5, 20, 100);
    QCOMPARE(pixels.at(3), QPoint(-835, 101));
    QCOMPARE(pixels.at(10), QPoint(1415, 101));
    // The upper rows (pitch above 90) lie above the map.
    QVERIFY(pixels.at(6).y() < 100);
    // The outline must stay closed even when vertices fall outside the map.
    QCOMPARE(pixels.first(), pixels.last());
}

// With width 540 and left edge 20, x moves right by 270, and 540 is taken off once the sum reaches
// 560. The rows at 289 and 290 pin that limit: 559 stays, 560 becomes 20.
void TestFootprint::transpose_data() {
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("expected");
    QTest::newRow("left edge to the middle") << QPointF(20, 100) << QPointF(290.0, 100);
    QTest::newRow("the limit itself wraps") << QPointF(290, 100) << QPointF(20.0, 100);
    QTest::newRow("just short of the limit") << QPointF(289, 100) << QPointF(559.0, 100);
    QTest::newRow("right of the middle") << QPointF(559, 100) << QPointF(289.0, 100);
    // 1100 + 270 is 1370, and less 540 that is 830, still beyond 560. A modulo would give a
    // different result.
    QTest::newRow("one subtraction only") << QPointF(1100, 100) << QPointF(830.0, 100);
    QTest::newRow("left of the area not moved back") << QPointF(-10, 100) << QPointF(260.0, 100);
}

void TestFootprint::transpose() {
    QFETCH(QPointF, point);
    QFETCH(QPointF, expected);
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside this class.
    const PointsF got = ::transpose({point}, 540, 20);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first(), expected);
}

// Unlike transpose(), the result is relative to the area's corner: x becomes x - 20 + 270,
// wrapping at 540, and y becomes y - 100. So 290 gives exactly 540 and lands on 0.
void TestFootprint::transpose2_data() {
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("expected");
    QTest::newRow("area corner") << QPointF(20, 100) << QPointF(270.0, 0);
    QTest::newRow("middle wraps to the left edge") << QPointF(290, 235) << QPointF(0.0, 135);
    // Points outside the area are shifted like others; y is neither clamped nor wrapped.
    QTest::newRow("above the canvas") << QPointF(0, 0) << QPointF(250.0, -100);
}

void TestFootprint::transpose2() {
    QFETCH(QPointF, point);
    QFETCH(QPointF, expected);
    const PointsF got = ::transpose2({point}, 20, 100, 540);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first(), expected);
}

// Three points stay three: poly() does not append the first point again, whereas polyF12() returns
// an outline that is already closed.
void TestFootprint::polyKeepsOrder() {
    const PointsF pts{{3, 4}, {1.5, -2}, {7, 7}};
    const QPolygonF p = poly(pts);
    QCOMPARE(p.size(), 3);
    for (int i = 0; i < pts.size(); ++i)
        QCOMPARE(p.at(i), pts.at(i));
}

// An empty list must give an empty result, with no placeholder point.
void TestFootprint::emptyLists() {
    QVERIFY(::transpose({}, 540, 20).isEmpty());
    QVERIFY(::transpose2({}, 20, 100, 540).isEmpty());
    QVERIFY(poly({}).isEmpty());
}

void TestFootprint::inputsAreNotModified() {
    // The second point wraps in both shifts, 290 + 270 = 560 and 290 - 20 + 270 = 540, so the
    // wrapping path is covered as well.
    const PointsF pts{{20, 100}, {290, 235}};
    const PointsF copy = pts;
    ::transpose(pts, 540, 20);
    ::transpose2(pts, 20, 100, 540);
    poly(pts);
    QCOMPARE(pts, copy);
}

// The usual position is x - 10 and y - 4, with fractions cut: 300.5 gives 290, where rounding
// would give 291.
void TestFootprint::numberPosition_data() {
    QTest::addColumn<QPointF>("circle");
    QTest::addColumn<QPoint>("expected");
    // Area: top 100, left 20, bottom 370.
    QTest::newRow("above left of the circle") << QPointF(300.5, 235) << QPoint(290, 231);
    // Above the circle the label would leave the area, so it goes to y + 14.
    QTest::newRow("top edge: below") << QPointF(300, 100) << QPoint(290, 114);
    // At the bottom edge the offset is y - 8 instead of y - 4.
    QTest::newRow("bottom edge: higher above") << QPointF(300, 370) << QPoint(290, 362);
    // x - 10 would be 10, left of the area, so x + 1 is used while y keeps its usual offset.
    QTest::newRow("left edge: right of it") << QPointF(20, 235) << QPoint(21, 231);
    // 108 - 8 is exactly the top, 100. The result is y - 8, neither the y + 14 of the top edge nor
    // the usual y - 4, so this row pins the boundary of the comparison.
    QTest::newRow("y - 8 on the top edge falls through") << QPointF(300, 108) << QPoint(290, 100);
    // The top rule wins over the left one: x is still 20 - 10 = 10, although that lies left of the
    // area, and not 21.
    QTest::newRow("top left corner: below") << QPointF(20, 100) << QPoint(10, 114);
}

void TestFootprint::numberPosition() {
    QFETCH(QPointF, circle);
    QFETCH(QPoint, expected);
    QCOMPARE(::numberPosition(circle.x(), circle.y(), 100, 20, 370), expected);
}

// No application object is created, which is enough for plain value types such as QPointF and
// QPolygonF. A test that needs an event loop or widgets would need another main macro. The moc
// include below is required because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestFootprint)
#include "tst_footprint.moc"
