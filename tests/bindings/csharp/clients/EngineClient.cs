// Solves the shipped regression model through libvexarocswrapper as a C#
// program does: a progress tracker subclass hears each solved action, a
// second one stops the run from its callback; then the workflow modeler, a
// workflow record and a frame; last a linear model fitted and scored, also
// through its PMML by a scoring predictor. Exits with 1 at the first mismatch.
using System;
using System.IO;
using System.Runtime.InteropServices;

static class EngineClient {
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
  static readonly VoidDelegate countAction = () => { actionsHeard++; };
  static readonly VoidDelegate stopAfterAction = () => {
    actionsHeard++;
    CSharp_Vexaro_Kelvo_ProgressTracker_setTerminated(stoppingTracker, 1);
  };

  static string lastException;
  static string lastArgumentNull;
  static int exceptionCount;
  static int actionsHeard;
  static IntPtr stoppingTracker;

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
  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_Vexaro_WString_data(IntPtr text);
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_Vexaro_WString(IntPtr text);
  [DllImport(Library, CallingConvention = Cdecl)] static extern uint CSharp_Vexaro_StringVector_size(IntPtr list);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_StringVector_element(IntPtr list, uint index);
  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_new_Vexaro_StringVector__SWIG_0();
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void CSharp_Vexaro_StringVector_push_back(IntPtr list, IntPtr text);
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_Vexaro_StringVector(IntPtr list);
  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_new_Vexaro_Vector__SWIG_2(uint count, double value);
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_Vexaro_Vector(IntPtr vector);

  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_new_Vexaro_Kelvo_Modeler__SWIG_0();
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_Vexaro_Kelvo_Modeler(IntPtr modeler);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Kelvo_Modeler_setModelSource(IntPtr modeler, int source);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Kelvo_Modeler_setDataPath(IntPtr modeler, IntPtr path);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Kelvo_Modeler_setResourceID(IntPtr modeler, IntPtr id);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Kelvo_Modeler_setProgressTracking(IntPtr modeler, IntPtr tracker);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Kelvo_Modeler_iSolveToString(IntPtr modeler, IntPtr model);
  [DllImport(Library, CallingConvention = Cdecl)] static extern int CSharp_Vexaro_Kelvo_Modeler_getStatusCode(IntPtr modeler);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Kelvo_Modeler_iGetStatusMessage(IntPtr modeler);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Kelvo_Modeler_getInputParam(IntPtr modeler, IntPtr name);

  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_new_Vexaro_Kelvo_ProgressTracker__SWIG_0();
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void CSharp_Vexaro_Kelvo_ProgressTracker_director_connect(IntPtr tracker, VoidDelegate onActionSolve);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void CSharp_Vexaro_Kelvo_ProgressTracker_setTerminated(IntPtr tracker, uint terminated);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Kelvo_ProgressTracker_iGetSolvedActions(IntPtr tracker);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void CSharp_delete_Vexaro_Kelvo_ProgressTracker(IntPtr tracker);

  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_new_DAG_Kelvo_Modeler__SWIG_0();
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_DAG_Kelvo_Modeler(IntPtr modeler);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_DAG_Kelvo_Modeler_setModel(IntPtr modeler, IntPtr model);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_DAG_Kelvo_Modeler_setStagesToSkip(IntPtr modeler, IntPtr stages);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_DAG_Kelvo_Modeler_getStagesToSkip(IntPtr modeler);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_DAG_Kelvo_Modeler_iGetPipeline(IntPtr modeler, IntPtr stage);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern int CSharp_DAG_Kelvo_Modeler_getStatusCode__SWIG_0(IntPtr modeler);

  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_new_DAG_Kelvo_StageMetrics();
  [DllImport(Library, CallingConvention = Cdecl)] static extern int CSharp_DAG_Kelvo_StageMetrics_statusCode_get(IntPtr record);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_DAG_Kelvo_StageMetrics_iStatusText_get(IntPtr record);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void CSharp_DAG_Kelvo_StageMetrics_succeeded_set(IntPtr record, uint value);
  [DllImport(Library, CallingConvention = Cdecl)] static extern uint CSharp_DAG_Kelvo_StageMetrics_succeeded_get(IntPtr record);
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_DAG_Kelvo_StageMetrics(IntPtr record);

  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_Vexaro_Vector_push_back(IntPtr vector, double value);
  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_Vexaro_Vector_setName(IntPtr vector, IntPtr name);
  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_new_Vexaro_Vector__SWIG_0();
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_DataFrame_element_ii(IntPtr frame, int row, int column);
  [DllImport(Library, CallingConvention = Cdecl)] static extern double CSharp_Vexaro_DataFrameElement_toDouble(IntPtr element);
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_Vexaro_DataFrameElement(IntPtr element);
  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_new_Vexaro_DataFrame__SWIG_0();
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_new_Vexaro_Regression_LinearModel_Estimator__SWIG_0();
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void CSharp_delete_Vexaro_Regression_LinearModel_Estimator(IntPtr estimator);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Regression_LinearModel_Estimator_setFitIntercept(IntPtr estimator, uint value);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern uint CSharp_Vexaro_Regression_LinearModel_Estimator_getFitIntercept(IntPtr estimator);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Regression_LinearModel_Estimator_fit__SWIG_2(IntPtr estimator, IntPtr X, IntPtr Y);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Regression_LinearModel_Model_predict(IntPtr model, IntPtr X);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void CSharp_delete_Vexaro_Regression_LinearModel_Model(IntPtr model);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Regression_LinearModel_Model_iToPMML__SWIG_1(IntPtr model);
  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_new_Vexaro_Scoring_Predictor__SWIG_0();
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void CSharp_Vexaro_Scoring_Predictor_iFromPMMLString(IntPtr predictor, IntPtr text);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_Scoring_Predictor_predict(IntPtr predictor, IntPtr X);
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_Vexaro_Scoring_Predictor(IntPtr predictor);

  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_new_Vexaro_DataFrame__SWIG_1(IntPtr name);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_DataFrame_append__SWIG_1(IntPtr frame, IntPtr values);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_DataFrame_append__SWIG_2(IntPtr frame, IntPtr values);
  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_Vexaro_DataFrame_iGetColNames(IntPtr frame);
  [DllImport(Library, CallingConvention = Cdecl)] static extern int CSharp_Vexaro_DataFrame_getNumRows(IntPtr frame);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_DataFrame_subdf_as(IntPtr frame, int all, IntPtr names);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_DataFrame_column_i(IntPtr frame, int all, int column);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_DataFrameColumn_getColName(IntPtr column);
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_Vexaro_DataFrameColumn(IntPtr column);
  [DllImport(Library, CallingConvention = Cdecl)] static extern int CSharp_Vexaro_DataFrame_getNumCols__SWIG_0(IntPtr frame);
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_Vexaro_DataFrame(IntPtr frame);
  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_Vexaro_ColumnType_getTypeName(int code);

  static void Check(bool condition, string what) {
    if (condition) return;
    Console.Error.WriteLine("mismatch: " + what + (lastException != null ? " (last exception: " + lastException + ")" : ""));
    Environment.Exit(1);
  }

  static string Text(IntPtr text) { return Marshal.PtrToStringUni(CSharp_Vexaro_WString_data(text)); }

  static string Element(IntPtr list, uint index) { return Text(CSharp_Vexaro_StringVector_element(list, index)); }

  // A new tracker whose callback is onAction.
  static IntPtr Tracker(VoidDelegate onAction) {
    IntPtr tracker = CSharp_new_Vexaro_Kelvo_ProgressTracker__SWIG_0();
    CSharp_Vexaro_Kelvo_ProgressTracker_director_connect(tracker, onAction);
    return tracker;
  }

  // Solves the model file followed by the tracker; returns the result document.
  static string Solve(IntPtr modeler, IntPtr modelFile, IntPtr tracker) {
    Check(CSharp_Vexaro_Kelvo_Modeler_setProgressTracking(modeler, tracker) == modeler, "the setter returns the modeler");
    actionsHeard = 0;
    IntPtr result = CSharp_Vexaro_Kelvo_Modeler_iSolveToString(modeler, modelFile);
    Check(result != IntPtr.Zero, "the run returns its document");
    string document = Text(result);
    CSharp_delete_Vexaro_WString(result);
    return document;
  }

  static void SolveTheShippedModel(string examples) {
    IntPtr modeler = CSharp_new_Vexaro_Kelvo_Modeler__SWIG_0();
    IntPtr modelFile = CSharp_new_Vexaro_WString__SWIG_2(Path.Combine(examples, "regression.kelvo"));
    IntPtr folder = CSharp_new_Vexaro_WString__SWIG_2(examples);
    IntPtr id = CSharp_new_Vexaro_WString__SWIG_2("regression");
    Check(CSharp_Vexaro_Kelvo_Modeler_setModelSource(modeler, 1) == modeler, "the model is a file path");
    CSharp_Vexaro_Kelvo_Modeler_setDataPath(modeler, folder);
    CSharp_Vexaro_Kelvo_Modeler_setResourceID(modeler, id);

    IntPtr tracker = Tracker(countAction);
    string document = Solve(modeler, modelFile, tracker);
    Check(document.Contains("\"status\":{\"id\":\"regression\",\"code\":0,"), "status code 0 in " + document);
    Check(document.Contains("\"success\":true"), "success in the document");
    Check(CSharp_Vexaro_Kelvo_Modeler_getStatusCode(modeler) == 0, "status code 0");
    Check(Text(CSharp_Vexaro_Kelvo_Modeler_iGetStatusMessage(modeler)) == "Success", "status message");
    IntPtr solved = CSharp_Vexaro_Kelvo_ProgressTracker_iGetSolvedActions(tracker);
    Check(CSharp_Vexaro_StringVector_size(solved) == 2 && Element(solved, 0) == "fit1" && Element(solved, 1) == "predict1",
          "both actions solved, in order");
    Check(actionsHeard == 2, "the override heard both actions");

    stoppingTracker = Tracker(stopAfterAction);
    Solve(modeler, modelFile, stoppingTracker);
    Check(CSharp_Vexaro_Kelvo_Modeler_getStatusCode(modeler) == 1, "a stopped run has status 1");
    Check(Text(CSharp_Vexaro_Kelvo_Modeler_iGetStatusMessage(modeler)) == "Terminated by user request.",
          "the stop message");
    solved = CSharp_Vexaro_Kelvo_ProgressTracker_iGetSolvedActions(stoppingTracker);
    Check(CSharp_Vexaro_StringVector_size(solved) == 1 && Element(solved, 0) == "fit1", "the run stopped after fit1");
    Check(actionsHeard == 1, "one action heard before the stop");

    Check(CSharp_Vexaro_Kelvo_Modeler_getInputParam(modeler, id) == IntPtr.Zero &&
          lastException == "invalid unordered_map<K, T> key", "an unknown parameter is an exception");
    CSharp_delete_Vexaro_WString(id);
    CSharp_delete_Vexaro_WString(folder);
    CSharp_delete_Vexaro_WString(modelFile);
    CSharp_delete_Vexaro_Kelvo_Modeler(modeler);
    CSharp_delete_Vexaro_Kelvo_ProgressTracker(stoppingTracker);  // trackers outlive the modeler's runs
    CSharp_delete_Vexaro_Kelvo_ProgressTracker(tracker);
  }

  static void UseTheWorkflowModelerAndItsRecords() {
    IntPtr modeler = CSharp_new_DAG_Kelvo_Modeler__SWIG_0();
    IntPtr model = CSharp_new_Vexaro_WString__SWIG_2("{}");
    Check(CSharp_DAG_Kelvo_Modeler_setModel(modeler, model) == modeler, "setModel returns the modeler");
    Check(CSharp_DAG_Kelvo_Modeler_setModel(modeler, IntPtr.Zero) == IntPtr.Zero &&
          lastArgumentNull == "WString const & type is null", "a null model text");
    IntPtr skipped = CSharp_new_Vexaro_StringVector__SWIG_0();
    CSharp_Vexaro_StringVector_push_back(skipped, model);
    CSharp_DAG_Kelvo_Modeler_setStagesToSkip(modeler, skipped);
    CSharp_delete_Vexaro_StringVector(skipped);
    Check(Element(CSharp_DAG_Kelvo_Modeler_getStagesToSkip(modeler), 0) == "{}", "the stages to skip are a copy");
    IntPtr empty = CSharp_new_Vexaro_WString__SWIG_2("");
    Check(CSharp_DAG_Kelvo_Modeler_iGetPipeline(modeler, empty) == IntPtr.Zero &&
          lastException == "Please specify non-empty stage name.", "an empty stage name");
    Check(CSharp_DAG_Kelvo_Modeler_getStatusCode__SWIG_0(modeler) == 0, "no run, no failure");
    CSharp_delete_Vexaro_WString(empty);
    CSharp_delete_Vexaro_WString(model);
    CSharp_delete_DAG_Kelvo_Modeler(modeler);

    IntPtr metrics = CSharp_new_DAG_Kelvo_StageMetrics();
    Check(CSharp_DAG_Kelvo_StageMetrics_statusCode_get(metrics) == -100, "a new stage was not attempted");
    Check(Text(CSharp_DAG_Kelvo_StageMetrics_iStatusText_get(metrics)) == "Not Attempted", "its status text");
    CSharp_DAG_Kelvo_StageMetrics_succeeded_set(metrics, 5);
    Check(CSharp_DAG_Kelvo_StageMetrics_succeeded_get(metrics) == 1, "a flag set with 5 reads 1");
    CSharp_delete_DAG_Kelvo_StageMetrics(metrics);
  }

  static void BuildAFrame() {
    IntPtr name = CSharp_new_Vexaro_WString__SWIG_2("f");
    IntPtr frame = CSharp_new_Vexaro_DataFrame__SWIG_1(name);
    IntPtr numbers = CSharp_new_Vexaro_Vector__SWIG_2(4, 1.5);
    IntPtr texts = CSharp_new_Vexaro_StringVector__SWIG_0();
    CSharp_Vexaro_StringVector_push_back(texts, name);
    Check(CSharp_Vexaro_DataFrame_append__SWIG_1(frame, numbers) == frame, "append returns the frame");
    Check(CSharp_Vexaro_DataFrame_append__SWIG_2(frame, texts) == IntPtr.Zero, "a column of another length is refused");
    Check(CSharp_Vexaro_DataFrame_getNumCols__SWIG_0(frame) == 1, "the refused column is not there");
    IntPtr names = CSharp_Vexaro_DataFrame_iGetColNames(frame);
    Check(names == CSharp_Vexaro_DataFrame_iGetColNames(frame) && Element(names, 0) == "Col1", "borrowed column names");
    IntPtr part = CSharp_Vexaro_DataFrame_subdf_as(frame, 0, names);
    Check(CSharp_Vexaro_DataFrame_getNumRows(part) == 4, "the part has every row");
    IntPtr column = CSharp_Vexaro_DataFrame_column_i(part, 0, 0);
    IntPtr columnName = CSharp_Vexaro_DataFrameColumn_getColName(column);
    Check(Text(columnName) == "Col1", "the column keeps its name");
    Check(Marshal.PtrToStringUni(CSharp_Vexaro_ColumnType_getTypeName(2)) == "double" &&
          Marshal.PtrToStringUni(CSharp_Vexaro_ColumnType_getTypeName(999)) == "", "type names");
    CSharp_delete_Vexaro_WString(columnName);
    CSharp_delete_Vexaro_DataFrameColumn(column);
    CSharp_delete_Vexaro_DataFrame(part);
    CSharp_delete_Vexaro_StringVector(texts);
    CSharp_delete_Vexaro_Vector(numbers);
    CSharp_delete_Vexaro_DataFrame(frame);
    CSharp_delete_Vexaro_WString(name);
  }

  // A frame of one number column.
  static IntPtr NumberFrame(string columnName, params double[] values) {
    IntPtr name = CSharp_new_Vexaro_WString__SWIG_2(columnName);
    IntPtr numbers = CSharp_new_Vexaro_Vector__SWIG_0();
    foreach (double value in values) CSharp_Vexaro_Vector_push_back(numbers, value);
    CSharp_Vexaro_Vector_setName(numbers, name);
    IntPtr frame = CSharp_new_Vexaro_DataFrame__SWIG_0();
    CSharp_Vexaro_DataFrame_append__SWIG_1(frame, numbers);
    CSharp_delete_Vexaro_Vector(numbers);
    CSharp_delete_Vexaro_WString(name);
    return frame;
  }

  static void FitALinearModel() {
    IntPtr X = NumberFrame("x", 1, 2, 3, 4, 5, 6, 7, 8);
    IntPtr Y = NumberFrame("y", 3.1, 4.9, 7.2, 8.8, 11.1, 13.0, 14.8, 17.2);
    IntPtr estimator = CSharp_new_Vexaro_Regression_LinearModel_Estimator__SWIG_0();
    Check(CSharp_Vexaro_Regression_LinearModel_Estimator_setFitIntercept(estimator, 2) == estimator,
          "a setter returns its estimator");
    Check(CSharp_Vexaro_Regression_LinearModel_Estimator_getFitIntercept(estimator) == 1, "2 sets the flag as 1");
    IntPtr model = CSharp_Vexaro_Regression_LinearModel_Estimator_fit__SWIG_2(estimator, X, Y);
    Check(model != IntPtr.Zero, "the line is fitted");
    CSharp_delete_Vexaro_Regression_LinearModel_Estimator(estimator);
    IntPtr next = NumberFrame("x", 9, 10);
    IntPtr predicted = CSharp_Vexaro_Regression_LinearModel_Model_predict(model, next);
    // The exact predictions, 1596.6 / 84 and 1764.5 / 84, rounded to doubles.
    string[] expected = { "19.007142857142856", "21.00595238095238" };
    for (int row = 0; row < 2; ++row) {
      IntPtr element = CSharp_Vexaro_DataFrame_element_ii(predicted, row, 0);
      string value = CSharp_Vexaro_DataFrameElement_toDouble(element).ToString("R");
      Console.WriteLine("predicted at x = {0}: {1}", 9 + row, value);
      Check(value == expected[row], "the line's prediction");
      CSharp_delete_Vexaro_DataFrameElement(element);
    }
    CSharp_delete_Vexaro_DataFrame(predicted);
    // The model's PMML scored by a predictor gives the same predictions.
    IntPtr pmml = CSharp_Vexaro_Regression_LinearModel_Model_iToPMML__SWIG_1(model);
    IntPtr predictor = CSharp_new_Vexaro_Scoring_Predictor__SWIG_0();
    CSharp_Vexaro_Scoring_Predictor_iFromPMMLString(predictor, pmml);
    IntPtr scored = CSharp_Vexaro_Scoring_Predictor_predict(predictor, next);
    Check(scored != IntPtr.Zero, "the predictor scores the PMML");
    for (int row = 0; row < 2; ++row) {
      IntPtr element = CSharp_Vexaro_DataFrame_element_ii(scored, row, 0);
      Check(Math.Abs(CSharp_Vexaro_DataFrameElement_toDouble(element) - double.Parse(expected[row], System.Globalization.CultureInfo.InvariantCulture)) < 1e-12,
            "the PMML's prediction");
      CSharp_delete_Vexaro_DataFrameElement(element);
    }
    CSharp_delete_Vexaro_DataFrame(scored);
    CSharp_delete_Vexaro_Scoring_Predictor(predictor);
    CSharp_delete_Vexaro_WString(pmml);
    CSharp_delete_Vexaro_DataFrame(next);
    CSharp_delete_Vexaro_Regression_LinearModel_Model(model);
    CSharp_delete_Vexaro_DataFrame(Y);
    CSharp_delete_Vexaro_DataFrame(X);
  }

  static int Main() {
    SWIGRegisterExceptionCallbacks_VexaroCSWrapper(storedCallback, storedCallback, storedCallback, storedCallback,
        storedCallback, storedCallback, storedCallback, storedCallback, storedCallback, storedCallback, storedCallback);
    SWIGRegisterExceptionArgumentCallbacks_VexaroCSWrapper(storedCallback, argumentNullCallback, storedCallback);
    SWIGRegisterStringCallback_VexaroCSWrapper(storedCallback);
    SWIGRegisterWStringCallback_VexaroCSWrapper(storedCallback);
    VexaroExceptionRegisterCallback(exceptionCallback);

    string source = Environment.GetEnvironmentVariable("KELVO_SOURCE_DIR");
    Check(source != null, "KELVO_SOURCE_DIR names the source tree");
    SolveTheShippedModel(Path.Combine(source, "examples", "datamining"));
    Check(exceptionCount == 1, "one exception so far");
    UseTheWorkflowModelerAndItsRecords();
    BuildAFrame();
    Check(exceptionCount == 3, "the empty stage name and the misshaped column were the other exceptions");
    FitALinearModel();
    Check(exceptionCount == 3, "the linear model fitted and scored without failure");
    Console.WriteLine("all checks passed");
    return 0;
  }
}
