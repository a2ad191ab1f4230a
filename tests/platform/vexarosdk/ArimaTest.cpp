/*
 * Fits seasonal ARIMA models to stored series and compares estimates, standard errors, information
 * criteria, Ljung-Box tests and forecasts with reference numbers. The table of cases drives the
 * first test; its first entry also feeds the second, which follows one fitted model through
 * transform, changed forecast settings, reset, report, PMML and JSON. Both build their estimators
 * with the same helper, so a forecast horizon of three steps is common to them. The last test
 * feeds in orders and series that cannot be fitted and compares the messages.
 */
#include "platform/vexarosdk/Smoothing/TimeSeries.h"

#include "VexaroTestFrames.h"
#include "platform/vexarosdk/PmmlDocument.h"

#include <cmath>
#include <utility>

namespace {

using namespace Vexaro;

// statsmodels' SARIMAX on simulated series: reference/arima-reference.py
// prints these values (reference/arima-reference.txt).
struct ArimaCase {
  // Shown by SCOPED_TRACE when a check fails, so it tells which case broke.
  const char* name;
  // Positional: p, d, q, then the seasonal P, D, Q, then the period. {1, 1, 1, 0, 1, 1, 12} has no
  // seasonal AR term, which is why its terms go from ma.L1 straight to ma.S.L12.
  TimeSeries::ArimaOrders orders;
  std::vector<double> series;
  // Runs parallel to estimates and standardErrors, one index for the three. An intercept comes
  // first where there is one and sigma2 comes last; the test relies on both positions.
  std::vector<std::string> terms;
  std::vector<double> estimates;
  std::vector<double> standardErrors;
  double logLikelihood, aic, aicc, bic;
  // Entry k belongs to lag k + 1, and the p-value takes the lag as its degrees of freedom, without
  // subtracting fitted terms. Airline at lag 2: exp(-0.054576 / 2) = 0.97308.
  std::vector<double> ljungBox, ljungBoxP;
  // One entry per step ahead, with 95 percent bounds. Airline step 1: the standard error is
  // sqrt(1.16695) = 1.0803, so the bounds lie 1.96 * 1.0803 = 2.117 either side of 904.423.
  std::vector<double> forecasts, lower, upper;
};

// Built on the first call and kept until the program ends, so references and pointers into it stay
// valid. The airline case must stay first, because FittedModelForecastsTransformsAndReports takes
// front() and counts on its orders.
const std::vector<ArimaCase>& referenceCases() {
  // The initializers are positional. Neighbouring members of the same type, such as aic and aicc
  // or lower and upper, would still compile if swapped, so new cases must keep the order of the
  // struct.
  static const std::vector<ArimaCase> cases{
      {"airline",
       {1, 1, 1, 0, 1, 1, 12},
       {18.4891,  29.3074,  40.7812,  51.6738,  63.1572,  74.904,   83.8618,  91.5267,  101.184,
        109.1997, 118.773,  128.4941, 135.696,  143.7369, 154.4178, 164.3565, 173.9763, 184.013,
        191.9308, 198.8335, 207.9069, 215.318,  223.2445, 232.6371, 240.4479, 250.4842, 260.896,
        270.3122, 279.0166, 287.9856, 296.3472, 303.5384, 313.4469, 322.0916, 333.5441, 342.396,
        351.279,  361.2517, 372.2381, 380.8907, 389.7876, 400.266,  408.9596, 416.8924, 426.6431,
        436.2467, 446.5959, 453.5378, 460.9011, 468.4064, 475.5067, 483.5316, 493.8833, 504.2902,
        511.8109, 518.5197, 529.2456, 538.4625, 548.6319, 556.7363, 565.1506, 575.1565, 585.769,
        595.9179, 605.4239, 616.2037, 623.7768, 632.3753, 641.7685, 650.4682, 660.3841, 667.0714,
        676.8734, 688.0338, 697.9903, 708.5926, 719.0981, 727.3439, 735.095,  742.9897, 752.8953,
        760.8319, 770.4244, 777.6473, 787.9255, 798.4258, 808.2244, 819.8154, 829.5742, 838.7918,
        845.1787, 854.5422, 865.6259, 875.4252, 886.5045, 894.4873},
       {"ar.L1", "ma.L1", "ma.S.L12", "sigma2"},
       {0.475892095736, -0.111695477011, -0.496853734002, 1.166951180321},
       {0.289046031285, 0.326208957154, 0.113605906326, 0.18287364337},
       -125.96085777395967,
       259.92171554791935,
       260.43453606073984,
       269.59707797910573,
       {0.026597447911, 0.054576175838, 0.155729996105, 0.365900387546, 1.280344139067,
        1.491330754068, 1.599539489634, 1.640426216599, 2.67327016691, 3.232083640649},
       {0.870449746151, 0.973080868298, 0.984398085421, 0.985172317691, 0.936941196628,
        0.960068346785, 0.978662208685, 0.990123425882, 0.975854879248, 0.975422650581},
       {904.42307584485, 914.945100738038, 924.850212668709},
       {902.30577395607, 911.363803577881, 920.010489564534},
       {906.54037773363, 918.526397898196, 929.689935772884}},
      {"mean",
       {1, 0, 1, 0, 0, 0, 0},
       {5.3561, 3.9267, 4.2213, 5.62,   6.1387, 6.0845, 6.6781, 6.4525, 6.2562, 5.7279,
        6.0306, 4.8665, 5.4292, 4.9898, 3.7516, 4.289,  6.3759, 7.2951, 6.1499, 6.2333,
        5.4952, 5.0368, 5.0744, 2.7543, 3.149,  2.9173, 2.7441, 1.9628, 1.2188, 1.3331,
        3.3425, 5.9192, 6.0261, 6.6999, 6.0835, 3.6589, 3.7717, 4.7536, 4.5573, 4.908,
        5.608,  4.6732, 3.068,  3.1765, 3.6285, 3.7611, 5.1381, 7.1046, 6.3638, 6.3922,
        6.9859, 7.187,  7.5736, 6.4692, 6.5045, 8.1491, 8.3005, 6.6015, 6.3826, 7.2743},
       {"intercept", "ar.L1", "ma.L1", "sigma2"},
       {1.9276375055, 0.638498983233, 0.535423095939, 0.795802963655},
       {0.63707539363, 0.117618455674, 0.147087168324, 0.145359682284},
       -79.00958157867004,
       166.01916315734007,
       166.7464358846128,
       174.39654140622847,
       {0.045431034058, 0.045441768445, 1.022291352093, 1.025563379163, 1.267889998165,
        1.285420581856, 2.105051754666, 3.205393311571, 4.784103020006, 4.843332335172},
       {0.831213421402, 0.977535291222, 0.795858323173, 0.905895288746, 0.938200830337,
        0.972455538242, 0.9537977131, 0.920814399721, 0.852707769013, 0.901394718646},
       {7.063529675218, 6.437694021162, 6.038098592377},
       {5.315089137406, 3.741412168112, 3.040190746294},
       {8.81197021303, 9.133975874212, 9.03600643846}},
      {"seasonal ar",
       {1, 0, 0, 1, 0, 0, 4},
       {4.9908, 4.7315,  4.1665, 3.4621, 2.472,   4.3143,  2.2525, 3.4847, 2.8156, 4.6101,
        3.1025, 2.3602,  2.9098, 3.1087, 2.8138,  2.5475,  2.5393, 2.5813, 1.807,  2.0074,
        0.1343, 1.387,   0.4602, 2.5081, 2.5403,  -0.0414, 0.5585, 1.5511, 1.0439, 1.1285,
        0.469,  -0.6045, 0.2135, 0.7014, 0.8215,  -1.0049, 0.5205, 1.4943, 0.0626, -0.9362,
        0.0054, 0.3834,  2.1284, 0.7916, -0.4912, -0.5929, 0.9696, 3.2794, 1.0879, 0.4662,
        1.3853, 2.3537,  3.9661, 1.488,  2.2321,  2.4301,  3.7763, 1.2779, 3.5953, 2.7316,
        3.215,  1.1899,  1.7439, 2.8276},
       {"intercept", "ar.L1", "ar.S.L4", "sigma2"},
       {0.603053976321, 0.412256119955, 0.505204011493, 1.083525769963},
       {0.176104618572, 0.148467755531, 0.141404340081, 0.191882665559},
       -94.07671023967589,
       196.15342047935178,
       196.8313865810467,
       204.78895281279046,
       {0.684725425865, 0.753892363858, 0.844559080883, 0.963809074701, 9.949911500009,
        9.97689749886, 10.427537399644, 10.43448176636, 10.997160299562, 11.961801882603},
       {0.407964274412, 0.685952989569, 0.838782042787, 0.915233159269, 0.076666985786,
        0.125628293421, 0.165611854946, 0.235844738612, 0.275903634169, 0.287621096893},
       {2.824060534154, 1.698833340437, 1.936609120467},
       {0.78388416274, -0.507912478627, -0.297211513676},
       {4.864236905568, 3.905579159501, 4.17042975461}},
  };
  return cases;
}

// Carries the seven orders over one by one and leaves the other settings at their defaults, except
// for the number of forecasts.
TimeSeries::Estimator estimatorOf(const TimeSeries::ArimaOrders& orders) {
  TimeSeries::Estimator estimator;
  estimator.setAutoRegressiveOrder(orders.p)
      .setDifference(orders.d)
      .setMovingAverageOrder(orders.q)
      .setSeasonalAutoRegressiveOrder(orders.seasonalP)
      .setSeasonalDifference(orders.seasonalD)
      .setSeasonalMovingAverageOrder(orders.seasonalQ)
      .setPeriod(orders.period);
  // Three steps match the length of the reference forecasts. The size check on the forecast
  // columns fails if this number and the table drift apart.
  estimator.fromKelvoString(L"{\"numForecasts\": 3}");
  return estimator;
}

// Takes all rows of one column by name as plain doubles, so that results can be indexed and
// compared as standard vectors.
std::vector<double> columnOf(const DataFrame& frame, const wchar_t* name) {
  return frame(Util::all, WString(name)).toDoubleVector().items();
}

TEST(ArimaTest, MatchesStatsmodelsSarimax) {
  for (const ArimaCase& reference : referenceCases()) {
    SCOPED_TRACE(reference.name);
    const TimeSeries::Model model =
        estimatorOf(reference.orders).fit(vexaro_test::numbers({{L"y", reference.series}}));
    // The exact likelihood is at least as high as the peer's optimum.
    EXPECT_GE(model.getLogLikelihood(),
              reference.logLikelihood - 1e-6 * std::abs(reference.logLikelihood));
    // These follow from the log-likelihood, the k = 4 terms (sigma2 counts) and the n values left
    // after differencing. Airline: n = 96 - 13 = 83, AIC = 251.9217 + 8 = 259.9217, AICc adds 2 *
    // 4 * 5 / (83 - 5) = 0.5128, and BIC adds 4 * ln 83 = 17.6754 to 251.9217 instead.
    EXPECT_NEAR(model.getAIC(), reference.aic, 1e-4);
    EXPECT_NEAR(model.getAICC(), reference.aicc, 1e-4);
    EXPECT_NEAR(model.getBIC(), reference.bic, 1e-4);

    const DataFrame info = model.getCoefficientsInfo();
    const std::vector<double> estimates = columnOf(info, L"coefficient");
    const std::vector<double> errors = columnOf(info, L"standardError");
    // Stops the test here on a mismatch, since the loop below uses the same index for the
    // reference vectors.
    ASSERT_EQ(estimates.size(), reference.estimates.size());
    for (std::size_t i = 0; i < estimates.size(); ++i) {
      SCOPED_TRACE(reference.terms[i]);
      EXPECT_EQ(info(Util::all, WString(L"term")).toStringVector()[i],
                WString(std::wstring(reference.terms[i].begin(), reference.terms[i].end())));
      // An absolute margin for the estimate but a relative one for its standard error: 1 percent
      // of 0.289 allows about 0.0029.
      EXPECT_NEAR(estimates[i], reference.estimates[i], 1e-3);
      EXPECT_NEAR(errors[i], reference.standardErrors[i], 1e-2 * reference.standardErrors[i]);
    }
    // sigma2 is the last term in each case, whatever terms stand before it.
    EXPECT_NEAR(model.getVariance(), reference.estimates.back(), 1e-3);
    // In the table an intercept appears in the two cases without any differencing, where it is the
    // first term.
    if (reference.orders.withMean()) {
      EXPECT_NEAR(model.getIntercept(), reference.estimates.front(), 1e-3);
      // The intercept is the constant of the recursion, not the level of the series; dividing by
      // the AR polynomials at 1 gives the level. Case "mean": 1.92764 / (1 - 0.63850) = 5.332.
      // Case "seasonal ar": 0.60305 / (0.58774 * 0.49480) = 2.074. Index 2 is a seasonal AR term
      // only when seasonalP is set; in case "mean" it is ma.L1 and must stay out.
      EXPECT_NEAR(model.getMean(),
                  model.getIntercept() /
                      ((1 - estimates[1]) * (reference.orders.seasonalP ? 1 - estimates[2] : 1)),
                  1e-9);
    } else {
      // Compared exactly, because without an intercept the mean is a plain zero and not an
      // estimate.
      EXPECT_EQ(model.getMean(), 0.0);
    }

    const DataFrame box = model.getLjungBoxInfo();
    const std::vector<double> statistics = columnOf(box, L"statistic");
    const std::vector<double> pValues = columnOf(box, L"pValue");
    ASSERT_EQ(statistics.size(), reference.ljungBox.size());
    for (std::size_t k = 0; k < statistics.size(); ++k) {
      // The margin is 1 percent of the statistic but never below 0.01: 4.784 may be off by 0.048,
      // while 0.0266 still gets 0.01 rather than a margin near zero.
      EXPECT_NEAR(statistics[k], reference.ljungBox[k],
                  1e-2 * std::max(1.0, reference.ljungBox[k]));
      EXPECT_NEAR(pValues[k], reference.ljungBoxP[k], 1e-2);
    }

    // Forecasting from the training series itself has to continue it from its last value, as the
    // reference does.
    const DataFrame forecast = model.forecast(vexaro_test::numbers({{L"y", reference.series}}));
    // The pairs hold pointers so that the reference vectors are not copied; they point into the
    // static table.
    for (const auto& [column, expected] :
         {std::pair{L"forecast", &reference.forecasts}, std::pair{L"lower", &reference.lower},
          std::pair{L"upper", &reference.upper}}) {
      const std::vector<double> values = columnOf(forecast, column);
      ASSERT_EQ(values.size(), expected->size());
      for (std::size_t h = 0; h < values.size(); ++h) EXPECT_NEAR(values[h], (*expected)[h], 1e-3);
    }
    // Called without data, forecasts() must give exactly the numbers that forecast() gives for the
    // training series.
    EXPECT_EQ(model.forecasts(), columnOf(forecast, L"forecast"));
  }
}

// The order of steps matters: the horizon and level are changed and then reset, and the exports
// after that expect three forecasts again.
TEST(ArimaTest, FittedModelForecastsTransformsAndReports) {
  const ArimaCase& airline = referenceCases().front();
  const TimeSeries::Estimator estimator = estimatorOf(airline.orders);
  const DataFrame series = vexaro_test::numbers({{L"y", airline.series}});
  const std::shared_ptr<TimeSeries::Forecastable> fitted = estimator.fit(series);
  // The reference shares the object with fitted, so settings changed through model also show
  // through fitted. A cast to a reference throws std::bad_cast if the object has another type.
  auto& model = dynamic_cast<TimeSeries::Model&>(*fitted);
  EXPECT_EQ(model.getAutoRegressiveOrder(), 1);
  EXPECT_EQ(model.getSeasonalMovingAverageOrder(), 1);
  EXPECT_GT(model.getNumIterations(), 0);
  // With P = 0 the coefficients are an empty vector, not a zero entry.
  EXPECT_EQ(model.getSeasonalAutoRegressiveCoefficients().size(), 0u);

  // A forecaster fills the transformer slot: its transform is the one-step fit.
  const auto transformer = std::dynamic_pointer_cast<Transformable>(fitted);
  // ASSERT rather than EXPECT, since the next line dereferences the pointer.
  ASSERT_NE(transformer, nullptr);
  const DataFrame fit = transformer->transform(series);
  const std::vector<double> actual = columnOf(fit, L"actual");
  const std::vector<double> predicted = columnOf(fit, L"fitted");
  const std::vector<double> residuals = columnOf(fit, L"residual");
  EXPECT_EQ(predicted, fitted->fittedValues());
  // The first d + sD = 13 values have no prediction and stand for themselves.
  for (std::size_t t = 0; t < 13; ++t) EXPECT_EQ(residuals[t], 0.0);
  // The mean square of the 83 real residuals should be of the size of sigma2. The 30 percent band,
  // about 0.35 around 1.167, makes this a check of scale and not of digits.
  double squares = 0.0;
  for (std::size_t t = 13; t < actual.size(); ++t) squares += residuals[t] * residuals[t];
  EXPECT_NEAR(squares / static_cast<double>(actual.size() - 13), model.getVariance(),
              0.3 * model.getVariance());

  // Both settings take effect on the fitted model without another fit. A longer horizon must not
  // move the earlier steps, so step 3 still matches the reference.
  model.setNumForecasts(5).setConfidenceLevel(0.8);
  ASSERT_EQ(model.forecasts().size(), 5u);
  EXPECT_NEAR(model.forecasts()[2], airline.forecasts[2], 1e-3);
  const DataFrame narrow = model.forecast(series);
  // The reference width at 95 percent is 906.540 - 902.306 = 4.235. At 80 percent the normal
  // quantile drops from 1.960 to 1.282, which gives about 2.77.
  EXPECT_LT(columnOf(narrow, L"upper")[0] - columnOf(narrow, L"lower")[0],
            airline.upper[0] - airline.lower[0]);
  model.reset();
  // Back to the count that estimatorOf asked for, not the 5 set above.
  EXPECT_EQ(model.getNumForecasts(), 3);
  EXPECT_EQ(model.getConfidenceLevel(), 0.95);

  const DataFrame covariance = model.getVarCovarMatrix();
  // One column more than the four terms.
  EXPECT_EQ(covariance.getNumCols(), 5u);
  // Row 3 is sigma2, the last of the four terms, so this is its diagonal entry: the square of the
  // standard error, 0.18287 * 0.18287 = 0.03344.
  EXPECT_NEAR(columnOf(covariance, L"sigma2")[3], std::pow(airline.standardErrors[3], 2), 1e-3);

  const web::json::value report = vexaro_test::parsedReport(Kelvo::Reporter::forecasting(
      vexaro_test::plainExports({L"forecasts"}), L"f", nullptr, fitted, L"", series, DataFrame()));
  EXPECT_NEAR(report.at("forecasts").at(0).at(0).as_double(), airline.forecasts[0], 1e-3);
  const WString pmml = model.toPMML();
  EXPECT_EQ(readPmmlSummary(pmml).modelKind, L"TimeSeriesModel");
  EXPECT_EQ(vexaro_test::pmmlAttributeNumber(pmml, L"NonseasonalComponent", L"d"), 1.0);
  EXPECT_EQ(vexaro_test::pmmlAttributeNumber(pmml, L"SeasonalComponent", L"period"), 12.0);
  // Exact equality: the coefficients must come through the text of the PMML without losing digits.
  EXPECT_EQ(vexaro_test::pmmlArrayNumbers(pmml, L"AR"),
            model.getAutoRegressiveCoefficients().items());
  // PMML writes the MA coefficients in the Box-Jenkins sign.
  EXPECT_EQ(vexaro_test::pmmlArrayNumbers(pmml, L"MACoefficients"),
            std::vector<double>{-model.getMovingAverageCoefficients()[0]});
  // Only the last residual is written, not the whole series of them.
  EXPECT_EQ(vexaro_test::pmmlArrayNumbers(pmml, L"Residuals"),
            std::vector<double>{residuals.back()});

  const web::json::value document = vexaro_test::parsedReport(model.toJSON());
  EXPECT_EQ(document.at("algorithm").as_string(), "arima");
  // Three again, because the reset above undid the horizon of 5.
  EXPECT_EQ(document.at("forecasts").size(), 3u);
}

TEST(ArimaTest, RefusesWhatItCannotFit) {
  // The estimator is taken by value, so a temporary changed by a setter can be passed in directly.
  // ADD_FAILURE records a failure without throwing by default, so the catch below does not swallow
  // it. The message must match in full.
  const auto fails = [](TimeSeries::Estimator estimator, const DataFrame& series,
                        const char* message) {
    try {
      estimator.fit(series);
      ADD_FAILURE() << "fitted: " << message;
    } catch (const Exception& failure) {
      EXPECT_STREQ(failure.what(), message);
    }
  };
  const DataFrame shortSeries = vexaro_test::numbers({{L"y", {1, 3, 2, 5}}});
  fails(TimeSeries::Estimator().setMovingAverageOrder(2), shortSeries,
        "The series is too short for the ARIMA orders.");
  fails(TimeSeries::Estimator().setSeasonalDifference(1), shortSeries,
        "Seasonal ARIMA orders need a \"period\" of at least 2.");
  // Each difference shortens the series by one, so four of them leave nothing of four values.
  fails(TimeSeries::Estimator().setDifference(4), shortSeries,
        "The series is too short to difference.");
  fails(TimeSeries::Estimator(), vexaro_test::numbers({{L"y", {2, 2, 2, 2, 2, 2}}}),
        "A constant series has no ARIMA fit.");
  EXPECT_THROW(TimeSeries::Estimator().fit(DataFrame()), Exception);
  EXPECT_THROW(
      TimeSeries::Estimator().fit(vexaro_test::texts(L"y", {L"a", L"b", L"c", L"d", L"e"})),
      Exception);
  // The setter itself refuses the value; no fit is needed to reach the error.
  EXPECT_THROW(TimeSeries::Estimator().setPeriod(-1), Exception);
}

}  // namespace
