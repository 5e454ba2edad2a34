// NumberFunctions.cpp - the server's mathematical functions. Those that keep their argument's
// type (abs, ceiling, floor, round, sign, degrees, radians, power) give an integer for an
// integer; a result outside a function's domain fails the statement, as on the server.
#include <cmath>
#include <limits>
#include <random>

#include "FunctionSupport.h"
#include "values/DecimalNumber.h"

namespace halden {
namespace {

// Each function reads its SQLite arguments, computes in double or int64 and sets exactly one
// result on the context: a value, null or a server error. floatOf and sameTypeOf wrap plain maths
// functions as callbacks, while functions with their own argument rules are written out. A maths
// function reports a bad argument by returning NaN or infinity, and resultChecked turns that into
// the error. The table at the end ties names and argument counts to callbacks for registration.
// The only state kept between calls is the random generator of each thread.
constexpr double kPi = 3.14159265358979323846;
constexpr const char* kDomainError = "Domain error occurred.";

// SQLite tries a numeric reading of text here, so the text '12' counts as an integer and '1.5'
// does not.
bool isInteger(sqlite3_value* value) {
    return sqlite3_value_numeric_type(value) == SQLITE_INTEGER;
}

// The argument as a number; false (with a null result) for null.
bool numberArgument(sqlite3_context* context, sqlite3_value* value, double& out) {
    std::optional<double> number = doubleOf(value);
    if (!number) {
        sqlite3_result_null(context);
        return false;
    }
    out = *number;
    return true;
}

// Catches both NaN, as from sqrt(-1), and infinity, as from exp(1000). Without the check SQLite
// would turn a NaN into null and the statement would go on.
void resultChecked(sqlite3_context* context, double value) {
    if (!std::isfinite(value)) return resultServerError(context, kDomainError);
    sqlite3_result_double(context, value);
}

// A function of one number that always gives a float.
template <double (*F)(double)>
void floatOf(sqlite3_context* context, int, sqlite3_value** values) {
    double x = 0;
    if (numberArgument(context, values[0], x)) resultChecked(context, F(x));
}

// cot(0) divides 1.0 by 0, and the resulting infinity becomes the domain error in resultChecked.
double cotangent(double x) {
    return 1.0 / std::tan(x);
}
double logarithm(double x) {
    return x > 0 ? std::log(x) : std::numeric_limits<double>::quiet_NaN();
}
double logarithm10(double x) {
    return x > 0 ? std::log10(x) : std::numeric_limits<double>::quiet_NaN();
}
double squareRoot(double x) {
    return x >= 0 ? std::sqrt(x) : std::numeric_limits<double>::quiet_NaN();
}
// No range test is needed here or in arcSine: outside -1 to 1 the library gives NaN, which
// resultChecked reports.
double arcCosine(double x) {
    return std::acos(x);
}
double arcSine(double x) {
    return std::asin(x);
}
double arcTangent(double x) {
    return std::atan(x);
}
double cosine(double x) {
    return std::cos(x);
}
double sine(double x) {
    return std::sin(x);
}
double tangent(double x) {
    return std::tan(x);
}
double exponential(double x) {
    return std::exp(x);
}

// A function that keeps an integer argument an integer.
template <double (*F)(double), int64_t (*I)(int64_t)>
void sameTypeOf(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[0])) return sqlite3_result_null(context);
    if (isInteger(values[0]))
        return sqlite3_result_int64(context, I(sqlite3_value_int64(values[0])));
    double x = 0;
    if (numberArgument(context, values[0], x)) resultChecked(context, F(x));
}

double absolute(double x) {
    return std::fabs(x);
}
int64_t absoluteInteger(int64_t x) {
    if (x == std::numeric_limits<int64_t>::min()) return x;  // no positive form; kept as is
    return x < 0 ? -x : x;
}
double ceiling(double x) {
    return std::ceil(x);
}
double floorOf(double x) {
    return std::floor(x);
}
int64_t same(int64_t x) {
    return x;
}
double signOf(double x) {
    return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0;
}
int64_t signOfInteger(int64_t x) {
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}
double degrees(double x) {
    return x * 180.0 / kPi;
}
// The cast cuts toward zero instead of rounding: 1 gives 57.29... and so 57, and -1 gives -57.
int64_t degreesOfInteger(int64_t x) {
    return static_cast<int64_t>(static_cast<double>(x) * 180.0 / kPi);
}
double radians(double x) {
    return x * kPi / 180.0;
}
// Cut toward zero as well: 90 gives 1.57... and so 1, and 57 gives 0.99... and so 0.
int64_t radiansOfInteger(int64_t x) {
    return static_cast<int64_t>(static_cast<double>(x) * kPi / 180.0);
}

void pi(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_double(context, kPi);
}

// The first argument is y and the second x. When the first is null, && stops before the second is
// read, so null is set only once.
void arcTangent2(sqlite3_context* context, int, sqlite3_value** values) {
    double y = 0, x = 0;
    if (numberArgument(context, values[0], y) && numberArgument(context, values[1], x))
        resultChecked(context, std::atan2(y, x));
}

void power(sqlite3_context* context, int, sqlite3_value** values) {
    double base = 0, exponent = 0;
    if (!numberArgument(context, values[0], base) || !numberArgument(context, values[1], exponent))
        return;
    double result = std::pow(base, exponent);
    // Two integers with a non-negative exponent give an integer: power(2, 10) is 1024, but
    // power(2, -1) is the float 0.5. The bound lies just under the int64 maximum of about
    // 9.223e18, so the cast fits; power(2, 63) stays a float.
    if (isInteger(values[0]) && isInteger(values[1]) && exponent >= 0 && std::isfinite(result) &&
        std::fabs(result) < 9.2e18)
        return sqlite3_result_int64(context, static_cast<int64_t>(result));
    resultChecked(context, result);
}

// round(x, n): half away from zero at n digits after the point (before it for negative n).
void roundTo(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[0]) || isNullValue(values[1])) return sqlite3_result_null(context);
    std::optional<int64_t> places = integerOf(values[1]);
    if (!places) return sqlite3_result_null(context);
    if (isInteger(values[0])) {
        int64_t x = sqlite3_value_int64(values[0]);
        if (*places >= 0) return sqlite3_result_int64(context, x);
        // A unit of 10^19 would not fit in int64, so 18 places is the furthest the loop below may
        // go.
        if (*places < -18) return sqlite3_result_int64(context, 0);
        int64_t unit = 1;
        for (int64_t i = 0; i < -*places; ++i) unit *= 10;
        int64_t rounded = (x / unit) * unit;
        int64_t rest = x % unit;
        // Division cuts toward zero and the rest has the sign of x, hence the two mirrored tests.
        // For round(-150, -2) the unit is 100, rounded is -100 and rest is -50; -100 <= -100
        // holds, giving -200. For 149 the rest is 49, and 98 < 100 leaves 100.
        if (rest * 2 >= unit) rounded += unit;
        if (rest * 2 <= -unit) rounded -= unit;
        return sqlite3_result_int64(context, rounded);
    }
    double x = 0;
    if (!numberArgument(context, values[0], x)) return;
    DecimalNumber decimal;
    // A finite value that DecimalNumber cannot take comes back unrounded.
    if (!DecimalNumber::fromDouble(x, decimal)) return resultChecked(context, x);
    if (*places >= 0) {
        // The clamp comes before the narrowing, so a huge places value cannot wrap in int32_t.
        int32_t scale = *places > DecimalNumber::kMaxDigits ? DecimalNumber::kMaxDigits
                                                            : static_cast<int32_t>(*places);
        return sqlite3_result_double(context, decimal.rescaled(scale).toDouble());
    }
    // Places before the point are rounded by scaling: 1260.0 at -2 becomes 12.6, then 13, then
    // 1300.
    double unit = std::pow(10.0, static_cast<double>(-*places));
    DecimalNumber scaled;
    if (!DecimalNumber::fromDouble(x / unit, scaled)) return resultChecked(context, x);
    sqlite3_result_double(context, scaled.rescaled(0).toDouble() * unit);
}

// One generator per thread, seeded from the system on first use; no lock is needed, and all calls
// on a thread draw from one sequence.
std::mt19937& randomSource() {
    static thread_local std::mt19937 source{std::random_device{}()};
    return source;
}

void rand(sqlite3_context* context, int count, sqlite3_value** values) {
    if (count == 1) {
        std::optional<int64_t> seed = integerOf(values[0]);
        // Reseeding lasts beyond this call: after rand(5) the following rand() calls on the thread
        // repeat the same sequence. Only the low 32 bits of the seed count, and without a usable
        // seed the sequence just continues.
        if (seed) randomSource().seed(static_cast<uint32_t>(*seed));
    }
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    sqlite3_result_double(context, unit(randomSource()));
}

// Apart from rand, the callbacks index their values without looking at the count, so a row's count
// must cover what its callback reads. The third field is false only for rand, whose result changes
// between calls with equal arguments.
constexpr FunctionEntry kNumberFunctions[] = {
    {"abs", 1, true, sameTypeOf<absolute, absoluteInteger>},
    {"acos", 1, true, floatOf<arcCosine>},
    {"asin", 1, true, floatOf<arcSine>},
    {"atan", 1, true, floatOf<arcTangent>},
    {"atn2", 2, true, arcTangent2},
    {"ceiling", 1, true, sameTypeOf<ceiling, same>},
    {"cos", 1, true, floatOf<cosine>},
    {"cot", 1, true, floatOf<cotangent>},
    {"degrees", 1, true, sameTypeOf<degrees, degreesOfInteger>},
    {"exp", 1, true, floatOf<exponential>},
    {"floor", 1, true, sameTypeOf<floorOf, same>},
    {"log", 1, true, floatOf<logarithm>},
    {"log10", 1, true, floatOf<logarithm10>},
    {"pi", 0, true, pi},
    {"power", 2, true, power},
    {"radians", 1, true, sameTypeOf<radians, radiansOfInteger>},
    {"rand", 0, false, rand},
    {"rand", 1, false, rand},
    {"round", 2, true, roundTo},
    {"sign", 1, true, sameTypeOf<signOf, signOfInteger>},
    {"sin", 1, true, floatOf<sine>},
    {"sqrt", 1, true, floatOf<squareRoot>},
    {"tan", 1, true, floatOf<tangent>},
};

}  // namespace

// SQLite functions belong to one connection, so each connection that should know these names needs
// its own call.
void registerNumberFunctions(sqlite3* database, Session& session) {
    registerFunctions(database, session, kNumberFunctions);
}

}  // namespace halden
