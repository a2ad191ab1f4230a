// Fits nearest-neighbour regression through libvexarosdk's C# binding as a C#
// program does: predictions against scikit-learn's KNeighborsRegressor
// (tests/platform/vexarosdk/reference/knn-regression-reference.py), the
// leave-one-out search for k, then the estimator handed to bagging as its
// base estimator, the bagged model scored again from its JSON document.
// Exits with 1 at the first mismatch.
using System;
using System.Runtime.InteropServices;

static class NearestNeighborsClient {
  const string Library = "vexarocswrapper";
  const CallingConvention Cdecl = CallingConvention.Cdecl;

  [UnmanagedFunctionPointer(Cdecl)] delegate void ExceptionDelegate(string message);
  [UnmanagedFunctionPointer(Cdecl)] delegate void ArgumentNullDelegate(string message, string paramName);
  [UnmanagedFunctionPointer(Cdecl)] delegate void VoidDelegate();

  // Held in static fields so that the collector never frees a delegate that
  // the library may still call.
  static readonly ExceptionDelegate exceptionCallback = message => { lastException = message; exceptionCount++; };
  static readonly ArgumentNullDelegate argumentNullCallback = (message, paramName) => { lastArgumentNull = message; };
  static readonly VoidDelegate storedCallback = () => {};

  static string lastException;
  static string lastArgumentNull;
  static int exceptionCount;

  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void SWIGRegisterExceptionCallbacks_VexaroCSWrapper(VoidDelegate a, VoidDelegate b, VoidDelegate c,
      VoidDelegate d, VoidDelegate e, VoidDelegate f, VoidDelegate g, VoidDelegate h, VoidDelegate i, VoidDelegate j,
      VoidDelegate k);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void SWIGRegisterExceptionArgumentCallbacks_VexaroCSWrapper(VoidDelegate argument,
      ArgumentNullDelegate argumentNull, VoidDelegate argumentOutOfRange);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void SWIGRegisterStringCallback_VexaroCSWrapper(VoidDelegate callback);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void SWIGRegisterWStringCallback_VexaroCSWrapper(VoidDelegate callback);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void VexaroExceptionRegisterCallback(ExceptionDelegate callback);

  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_new_Vexaro_WString__SWIG_2([MarshalAs(UnmanagedType.LPWStr)] string text);
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_Vexaro_WString(IntPtr text);
  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_new_Vexaro_Vector__SWIG_0();
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_Vexaro_Vector_push_back(IntPtr vector, double value);
  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_Vexaro_Vector_setName(IntPtr vector, IntPtr name);
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_Vexaro_Vector(IntPtr vector);
  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_new_Vexaro_DataFrame__SWIG_0();
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_DataFrame_append__SWIG_1(IntPtr frame, IntPtr values);
  [DllImport(Library, CallingConvention = Cdecl)] static extern int CSharp_Vexaro_DataFrame_getNumRows(IntPtr frame);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_DataFrame_element_ii(IntPtr frame, int row, int column);
  [DllImport(Library, CallingConvention = Cdecl)] static extern double CSharp_Vexaro_DataFrameElement_toDouble(IntPtr element);
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_Vexaro_DataFrameElement(IntPtr element);
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_Vexaro_DataFrame(IntPtr frame);

  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_new_Vexaro_Regression_KNearestNeighbors_Estimator__SWIG_0();
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_setNumNeighbors(IntPtr estimator, int k);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_setWeightingScheme(IntPtr estimator,
      int scheme);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_fit__SWIG_2(IntPtr estimator, IntPtr X,
      IntPtr Y);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void CSharp_delete_Vexaro_Regression_KNearestNeighbors_Estimator(IntPtr estimator);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Regression_KNearestNeighbors_Model_predict(IntPtr model, IntPtr X);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Regression_KNearestNeighbors_Model_kSearch__SWIG_0(IntPtr model);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Regression_KNearestNeighbors_Model_kSearch__SWIG_1(IntPtr model, IntPtr X,
      IntPtr y);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern int CSharp_Vexaro_Regression_KNearestNeighbors_Model_getNumNeighbors(IntPtr model);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void CSharp_delete_Vexaro_Regression_KNearestNeighbors_Model(IntPtr model);

  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_new_Vexaro_Regression_Bagging_Estimator__SWIG_0();
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Regression_Bagging_Estimator_setNumWeakLearners(IntPtr estimator, int count);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Regression_Bagging_Estimator_setBootstrapSeed(IntPtr estimator, int seed);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Regression_Bagging_Estimator_setBaseEstimator__SWIG_1(IntPtr estimator,
      IntPtr learner);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Regression_Bagging_Estimator_fit__SWIG_2(IntPtr estimator, IntPtr X, IntPtr Y);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void CSharp_delete_Vexaro_Regression_Bagging_Estimator(IntPtr estimator);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Regression_Bagging_Model_predict(IntPtr model, IntPtr X);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern int CSharp_Vexaro_Regression_Bagging_Model_getNumWeakLearners(IntPtr model);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Regression_Bagging_Model_toJSON__SWIG_1(IntPtr model);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void CSharp_delete_Vexaro_Regression_Bagging_Model(IntPtr model);

  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_new_Vexaro_Scoring_Predictor__SWIG_0();
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void CSharp_Vexaro_Scoring_Predictor_fromJSONString(IntPtr predictor, IntPtr text);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Scoring_Predictor_predict(IntPtr predictor, IntPtr X);
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_Vexaro_Scoring_Predictor(IntPtr predictor);

  static void Check(bool condition, string what) {
    if (condition) return;
    Console.Error.WriteLine("mismatch: " + what + (lastException != null ? " (last exception: " + lastException + ")" : ""));
    Environment.Exit(1);
  }

  // Appends a number column to the frame.
  static void AddColumn(IntPtr frame, string columnName, params double[] values) {
    IntPtr name = CSharp_new_Vexaro_WString__SWIG_2(columnName);
    IntPtr numbers = CSharp_new_Vexaro_Vector__SWIG_0();
    foreach (double value in values) CSharp_Vexaro_Vector_push_back(numbers, value);
    CSharp_Vexaro_Vector_setName(numbers, name);
    Check(CSharp_Vexaro_DataFrame_append__SWIG_1(frame, numbers) == frame, "append returns the frame");
    CSharp_delete_Vexaro_Vector(numbers);
    CSharp_delete_Vexaro_WString(name);
  }

  // The first column of a result frame, which the caller frees here.
  static double[] TakeColumn(IntPtr frame) {
    Check(frame != IntPtr.Zero, "a result frame");
    double[] values = new double[CSharp_Vexaro_DataFrame_getNumRows(frame)];
    for (int row = 0; row < values.Length; ++row) {
      IntPtr element = CSharp_Vexaro_DataFrame_element_ii(frame, row, 0);
      values[row] = CSharp_Vexaro_DataFrameElement_toDouble(element);
      CSharp_delete_Vexaro_DataFrameElement(element);
    }
    CSharp_delete_Vexaro_DataFrame(frame);
    return values;
  }

  static void CheckNear(double[] actual, double[] expected, double tolerance, string what) {
    Check(actual.Length == expected.Length, what + ": the number of rows");
    for (int i = 0; i < expected.Length; ++i) {
      Check(Math.Abs(actual[i] - expected[i]) <= tolerance, what + " at row " + i + ": " + actual[i].ToString("R"));
    }
  }

  static int Main() {
    SWIGRegisterExceptionCallbacks_VexaroCSWrapper(storedCallback, storedCallback, storedCallback, storedCallback,
        storedCallback, storedCallback, storedCallback, storedCallback, storedCallback, storedCallback, storedCallback);
    SWIGRegisterExceptionArgumentCallbacks_VexaroCSWrapper(storedCallback, argumentNullCallback, storedCallback);
    SWIGRegisterStringCallback_VexaroCSWrapper(storedCallback);
    SWIGRegisterWStringCallback_VexaroCSWrapper(storedCallback);
    VexaroExceptionRegisterCallback(exceptionCallback);

    IntPtr X = CSharp_new_Vexaro_DataFrame__SWIG_0();
    AddColumn(X, "a", 1.0, 2.5, 3.0, 4.2, 5.1, 6.0, 7.3, 8.1, 2.2, 9.0);
    AddColumn(X, "b", 2.0, 1.0, 4.5, 3.3, 0.7, 5.2, 2.9, 6.4, 6.1, 1.8);
    IntPtr Y = CSharp_new_Vexaro_DataFrame__SWIG_0();
    AddColumn(Y, "t", 3.2, 4.1, 7.9, 6.5, 5.0, 10.4, 8.8, 12.6, 8.1, 9.7);
    IntPtr queries = CSharp_new_Vexaro_DataFrame__SWIG_0();
    AddColumn(queries, "a", 2.2, 5.0, 3.0, 7.0);
    AddColumn(queries, "b", 3.1, 1.0, 4.5, 4.0);

    IntPtr neighbours = CSharp_new_Vexaro_Regression_KNearestNeighbors_Estimator__SWIG_0();
    Check(CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_setNumNeighbors(neighbours, 3) == neighbours,
          "a setter returns its estimator");
    IntPtr model = CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_fit__SWIG_2(neighbours, X, Y);
    Check(model != IntPtr.Zero, "the neighbours are fitted");
    double[] predicted = TakeColumn(CSharp_Vexaro_Regression_KNearestNeighbors_Model_predict(model, queries));
    CheckNear(predicted, new[] { 5.866666666666667, 5.2, 7.5, 10.600000000000001 }, 1e-13, "uniform k = 3");
    Console.WriteLine("predicted with k = 3: {0}", string.Join(", ", Array.ConvertAll(predicted, v => v.ToString("R"))));
    Check(CSharp_Vexaro_Regression_KNearestNeighbors_Model_kSearch__SWIG_1(model, queries, IntPtr.Zero) == IntPtr.Zero &&
          lastArgumentNull == "Vexaro::DataFrameColumn const & type is null", "a null column is reported");
    Check(CSharp_Vexaro_Regression_KNearestNeighbors_Model_kSearch__SWIG_0(model) == model, "the search returns its model");
    Check(CSharp_Vexaro_Regression_KNearestNeighbors_Model_getNumNeighbors(model) == 1,
          "leave-one-out picks k = 1, as scikit-learn's errors do");
    CSharp_delete_Vexaro_Regression_KNearestNeighbors_Model(model);

    CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_setWeightingScheme(neighbours, 1);
    model = CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_fit__SWIG_2(neighbours, X, Y);
    CheckNear(TakeColumn(CSharp_Vexaro_Regression_KNearestNeighbors_Model_predict(model, queries)),
              new[] { 5.830866521580042, 5.064430098740522, 7.9, 10.099378919153526 }, 1e-13, "inverse distance k = 3");
    CSharp_delete_Vexaro_Regression_KNearestNeighbors_Model(model);

    // Bagging of the neighbours: the same seed gives the same model, whose
    // JSON document scores as it predicts; every prediction is a weighted
    // mean of targets, so it lies within their range.
    IntPtr bagging = CSharp_new_Vexaro_Regression_Bagging_Estimator__SWIG_0();
    Check(CSharp_Vexaro_Regression_Bagging_Estimator_setBaseEstimator__SWIG_1(bagging, neighbours) == bagging,
          "the neighbours become the base estimator");
    CSharp_delete_Vexaro_Regression_KNearestNeighbors_Estimator(neighbours);  // bagging keeps its own copy
    CSharp_Vexaro_Regression_Bagging_Estimator_setNumWeakLearners(bagging, 7);
    CSharp_Vexaro_Regression_Bagging_Estimator_setBootstrapSeed(bagging, 11);
    IntPtr bagged = CSharp_Vexaro_Regression_Bagging_Estimator_fit__SWIG_2(bagging, X, Y);
    IntPtr again = CSharp_Vexaro_Regression_Bagging_Estimator_fit__SWIG_2(bagging, X, Y);
    Check(bagged != IntPtr.Zero && again != IntPtr.Zero, "the bagged neighbours are fitted");
    Check(CSharp_Vexaro_Regression_Bagging_Model_getNumWeakLearners(bagged) == 7, "seven learners");
    double[] baggedPredictions = TakeColumn(CSharp_Vexaro_Regression_Bagging_Model_predict(bagged, queries));
    CheckNear(TakeColumn(CSharp_Vexaro_Regression_Bagging_Model_predict(again, queries)), baggedPredictions, 0.0,
              "the same seed");
    foreach (double value in baggedPredictions) Check(value >= 3.2 && value <= 12.6, "within the targets' range");
    IntPtr json = CSharp_Vexaro_Regression_Bagging_Model_toJSON__SWIG_1(bagged);
    IntPtr predictor = CSharp_new_Vexaro_Scoring_Predictor__SWIG_0();
    CSharp_Vexaro_Scoring_Predictor_fromJSONString(predictor, json);
    CheckNear(TakeColumn(CSharp_Vexaro_Scoring_Predictor_predict(predictor, queries)), baggedPredictions, 1e-12,
              "the bagged model's document");
    Console.WriteLine("bagged: {0}", string.Join(", ", Array.ConvertAll(baggedPredictions, v => v.ToString("R"))));
    CSharp_delete_Vexaro_Scoring_Predictor(predictor);
    CSharp_delete_Vexaro_WString(json);
    CSharp_delete_Vexaro_Regression_Bagging_Model(again);
    CSharp_delete_Vexaro_Regression_Bagging_Model(bagged);
    CSharp_delete_Vexaro_Regression_Bagging_Estimator(bagging);
    CSharp_delete_Vexaro_DataFrame(queries);
    CSharp_delete_Vexaro_DataFrame(Y);
    CSharp_delete_Vexaro_DataFrame(X);
    Check(exceptionCount == 0, "no exception");
    Console.WriteLine("all checks passed");
    return 0;
  }
}
