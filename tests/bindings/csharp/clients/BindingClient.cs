// Drives libvexarocswrapper as the C# proxy does: registers the callbacks
// first, then calls one export of each kind and checks what comes back.
// Exits with 1 at the first mismatch.
using System;
using System.Runtime.InteropServices;

static class BindingClient {
  const string Library = "vexarocswrapper";

  [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
  delegate void ExceptionDelegate(string message);
  [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
  delegate void ArgumentNullDelegate(string message, string paramName);
  [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
  delegate void StoredDelegate();
  [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
  delegate void ActionSolveDelegate();
  [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
  delegate uint StopDelegate();

  // Held in static fields so that the collector never frees a delegate that
  // the library may still call.
  static readonly ExceptionDelegate exceptionCallback = OnException;
  static readonly ArgumentNullDelegate argumentNullCallback = OnArgumentNull;
  static readonly StoredDelegate storedCallback = () => {};
  static readonly ActionSolveDelegate actionSolveCallback = () => { actionsHeard++; };
  static readonly StopDelegate stopCallback = () => 2;

  static string lastException;
  static string lastArgumentNull;
  static int exceptionCount;
  static int argumentNullCount;
  static int actionsHeard;

  static void OnException(string message) { lastException = message; exceptionCount++; }
  static void OnArgumentNull(string message, string paramName) {
    lastArgumentNull = message;
    argumentNullCount++;
    Check(paramName == null, "the parameter name of a null report is null");
  }

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void SWIGRegisterExceptionCallbacks_VexaroCSWrapper(
      StoredDelegate a, StoredDelegate b, StoredDelegate c, StoredDelegate d, StoredDelegate e, StoredDelegate f,
      StoredDelegate g, StoredDelegate h, StoredDelegate i, StoredDelegate j, StoredDelegate k);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void SWIGRegisterExceptionArgumentCallbacks_VexaroCSWrapper(
      StoredDelegate argument, ArgumentNullDelegate argumentNull, StoredDelegate argumentOutOfRange);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void SWIGRegisterStringCallback_VexaroCSWrapper(StoredDelegate callback);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void SWIGRegisterWStringCallback_VexaroCSWrapper(StoredDelegate callback);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void VexaroExceptionRegisterCallback(ExceptionDelegate callback);

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_new_Vexaro_WString__SWIG_2([MarshalAs(UnmanagedType.LPWStr)] string text);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_Vexaro_WString_data(IntPtr text);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern uint CSharp_Vexaro_WString_size(IntPtr text);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_delete_Vexaro_WString(IntPtr text);

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_new_Vexaro_Vector__SWIG_2(uint count, double value);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern double CSharp_Vexaro_Vector_element(IntPtr vector, uint index);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_Vexaro_Vector_add__SWIG_1(IntPtr vector, double value);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_delete_Vexaro_Vector(IntPtr vector);

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_new_Vexaro_StringVector__SWIG_2(uint count, IntPtr value);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_Vexaro_StringVector_element(IntPtr list, uint index);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_Vexaro_StringVector_assign_element(IntPtr list, uint index, IntPtr text);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_delete_Vexaro_StringVector(IntPtr list);

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_new_Vexaro_Vector__SWIG_0();
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_Vexaro_Vector_push_back(IntPtr vector, double value);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_new_Vexaro_Matrix__SWIG_6(int rows, int cols, IntPtr values);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_Vexaro_Matrix_svd(IntPtr matrix);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_Vexaro_SVD_getSingularValues(IntPtr svd);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_delete_Vexaro_SVD(IntPtr svd);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_delete_Vexaro_Matrix(IntPtr matrix);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern double CSharp_Vexaro_Metrics_SSE__SWIG_1(IntPtr actual, IntPtr predicted);

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_new_Vexaro_Kelvo_ProgressTracker__SWIG_0();
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_Vexaro_Kelvo_ProgressTracker_director_connect(IntPtr tracker, ActionSolveDelegate onActionSolve);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_Vexaro_Kelvo_ProgressTracker_onActionSolve(IntPtr tracker);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_Vexaro_Kelvo_ProgressTracker_onActionSolveSwigExplicitProgressTracker(IntPtr tracker);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_delete_Vexaro_Kelvo_ProgressTracker(IntPtr tracker);

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_new_DAG_Kelvo_WorkflowTracker__SWIG_0();
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_DAG_Kelvo_WorkflowTracker_director_connect(
      IntPtr tracker, ActionSolveDelegate onStageSolve, StopDelegate stopCallback, ActionSolveDelegate progressCallback);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern uint CSharp_DAG_Kelvo_WorkflowTracker_stopCallback(IntPtr tracker);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern uint CSharp_DAG_Kelvo_WorkflowTracker_stopCallbackSwigExplicitWorkflowTracker(IntPtr tracker);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_delete_DAG_Kelvo_WorkflowTracker(IntPtr tracker);

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_new_Vexaro_DataFrame__SWIG_4(IntPtr matrix);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_Vexaro_DataFrame_column_i(IntPtr frame, int all, int column);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern int CSharp_Vexaro_DataFrame_getNumRows(IntPtr frame);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_Vexaro_DataFrame_element_ii(IntPtr frame, int row, int column);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern double CSharp_Vexaro_DataFrameElement_toDouble(IntPtr element);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_delete_Vexaro_DataFrameElement(IntPtr element);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_delete_Vexaro_DataFrameColumn(IntPtr column);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_delete_Vexaro_DataFrame(IntPtr frame);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern double CSharp_Vexaro_Util_mean__SWIG_0(IntPtr values);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_Vexaro_Util_mode__SWIG_2(IntPtr texts);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_Vexaro_Util_advancedSummary__SWIG_5(IntPtr column);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern int CSharp_Vexaro_Convert_toInt__SWIG_2(IntPtr text);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_new_Vexaro_Smoothing_Exponential_Estimator__SWIG_0();
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_Vexaro_Smoothing_Exponential_Estimator_setLevelParam(IntPtr estimator, double level);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_Vexaro_Smoothing_Exponential_Estimator_fit__SWIG_2(IntPtr estimator, IntPtr frame);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_Vexaro_Smoothing_Exponential_Model_setNumForecasts(IntPtr model, int count);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_Vexaro_Smoothing_Exponential_Model_forecast__SWIG_2(IntPtr model, IntPtr frame);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_delete_Vexaro_Smoothing_Exponential_Model(IntPtr model);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_delete_Vexaro_Smoothing_Exponential_Estimator(IntPtr estimator);

  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern void CSharp_Vexaro_Writer_excelFile__SWIG_1(IntPtr frame, IntPtr path, IntPtr sheet);
  [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr CSharp_Vexaro_Reader_excelTable(IntPtr path, IntPtr sheet, IntPtr range, uint header);

  static void Check(bool condition, string what) {
    if (condition) return;
    Console.Error.WriteLine("mismatch: " + what);
    Environment.Exit(1);
  }

  static IntPtr NumbersOf(params double[] values) {
    IntPtr vector = CSharp_new_Vexaro_Vector__SWIG_0();
    foreach (double value in values) CSharp_Vexaro_Vector_push_back(vector, value);
    return vector;
  }

  static string Text(IntPtr text) { return Marshal.PtrToStringUni(CSharp_Vexaro_WString_data(text)); }

  static int Main() {
    SWIGRegisterExceptionCallbacks_VexaroCSWrapper(storedCallback, storedCallback, storedCallback, storedCallback,
        storedCallback, storedCallback, storedCallback, storedCallback, storedCallback, storedCallback, storedCallback);
    SWIGRegisterExceptionArgumentCallbacks_VexaroCSWrapper(storedCallback, argumentNullCallback, storedCallback);
    SWIGRegisterStringCallback_VexaroCSWrapper(storedCallback);
    SWIGRegisterWStringCallback_VexaroCSWrapper(storedCallback);
    VexaroExceptionRegisterCallback(exceptionCallback);

    // Text: a C# string in, the same UTF-16 units out.
    string greeting = "h\u00e9llo \U0001F600";
    IntPtr text = CSharp_new_Vexaro_WString__SWIG_2(greeting);
    Check(Text(text) == greeting, "the text reads back as given");
    Check(CSharp_Vexaro_WString_size(text) == 7, "a character outside the BMP counts once");

    // A value, a new object and an exception.
    IntPtr numbers = CSharp_new_Vexaro_Vector__SWIG_2(3, 2.5);
    Check(CSharp_Vexaro_Vector_element(numbers, 2) == 2.5, "element reads the value");
    IntPtr sum = CSharp_Vexaro_Vector_add__SWIG_1(numbers, 1.5);
    Check(sum != IntPtr.Zero && sum != numbers, "add returns a new vector");
    Check(CSharp_Vexaro_Vector_element(sum, 0) == 4.0 && CSharp_Vexaro_Vector_element(numbers, 0) == 2.5,
          "the sum is independent of its operand");
    Check(exceptionCount == 0, "no failure so far");
    Check(CSharp_Vexaro_Vector_element(numbers, 3) == 0.0 && exceptionCount == 1 && lastException.Length > 0,
          "a position past the end is reported and reads 0.0");
    CSharp_delete_Vexaro_Vector(sum);
    CSharp_delete_Vexaro_Vector(numbers);

    // A borrowed pointer and a null argument.
    IntPtr list = CSharp_new_Vexaro_StringVector__SWIG_2(2, text);
    IntPtr first = CSharp_Vexaro_StringVector_element(list, 0);
    Check(first != IntPtr.Zero && first == CSharp_Vexaro_StringVector_element(list, 0), "element is borrowed");
    CSharp_Vexaro_StringVector_assign_element(list, 0, IntPtr.Zero);
    Check(argumentNullCount == 1 && lastArgumentNull == "Vexaro::WString const & type is null",
          "a null text is reported by its type");
    Check(Text(CSharp_Vexaro_StringVector_element(list, 0)) == greeting, "the element is unchanged");
    CSharp_delete_Vexaro_StringVector(list);
    CSharp_delete_Vexaro_WString(text);

    // A director: the C# override hears the call, the explicit base call does not reach it.
    IntPtr tracker = CSharp_new_Vexaro_Kelvo_ProgressTracker__SWIG_0();
    CSharp_Vexaro_Kelvo_ProgressTracker_director_connect(tracker, actionSolveCallback);
    CSharp_Vexaro_Kelvo_ProgressTracker_onActionSolve(tracker);
    CSharp_Vexaro_Kelvo_ProgressTracker_onActionSolveSwigExplicitProgressTracker(tracker);
    Check(actionsHeard == 1, "the connected override runs once");
    CSharp_delete_Vexaro_Kelvo_ProgressTracker(tracker);

    IntPtr workflow = CSharp_new_DAG_Kelvo_WorkflowTracker__SWIG_0();
    Check(CSharp_DAG_Kelvo_WorkflowTracker_stopCallback(workflow) == 0, "an unconnected tracker does not stop");
    CSharp_DAG_Kelvo_WorkflowTracker_director_connect(workflow, null, stopCallback, null);
    Check(CSharp_DAG_Kelvo_WorkflowTracker_stopCallback(workflow) == 1, "a stop answer of 2 stops, as 1");
    Check(CSharp_DAG_Kelvo_WorkflowTracker_stopCallbackSwigExplicitWorkflowTracker(workflow) == 0,
          "the explicit base call never stops");
    CSharp_delete_DAG_Kelvo_WorkflowTracker(workflow);

    // A decomposition held by the caller, its values borrowed from it; a metric.
    IntPtr elements = NumbersOf(1, 4, 7, 2, 2, 5, 8, 0, 3, 6, 10, 1);
    IntPtr matrix = CSharp_new_Vexaro_Matrix__SWIG_6(4, 3, elements);
    IntPtr svd = CSharp_Vexaro_Matrix_svd(matrix);
    IntPtr singular = CSharp_Vexaro_SVD_getSingularValues(svd);
    Check(Math.Abs(CSharp_Vexaro_Vector_element(singular, 0) - 17.488318893441512) < 1e-12 &&
          Math.Abs(CSharp_Vexaro_Vector_element(singular, 2) - 0.5761700707347801) < 1e-12,
          "the singular values are those of NumPy");
    CSharp_delete_Vexaro_SVD(svd);
    CSharp_delete_Vexaro_Matrix(matrix);
    IntPtr actual = NumbersOf(1, 2, 3);
    IntPtr predicted = NumbersOf(1, 2, 5);
    Check(CSharp_Vexaro_Metrics_SSE__SWIG_1(actual, predicted) == 4.0, "the sum of squared errors");
    CSharp_delete_Vexaro_Vector(predicted);
    CSharp_delete_Vexaro_Vector(actual);
    CSharp_delete_Vexaro_Vector(elements);

    // Statistics: a value, a new text, a summary table, a null argument and a failed conversion.
    IntPtr sample = NumbersOf(2, 4, 4, 4, 5, 5, 7, 9);
    Check(CSharp_Vexaro_Util_mean__SWIG_0(sample) == 5.0, "the mean of the sample");
    IntPtr sampleMatrix = CSharp_new_Vexaro_Matrix__SWIG_6(8, 1, sample);
    IntPtr sampleFrame = CSharp_new_Vexaro_DataFrame__SWIG_4(sampleMatrix);
    IntPtr sampleColumn = CSharp_Vexaro_DataFrame_column_i(sampleFrame, 0, 0);
    IntPtr summary = CSharp_Vexaro_Util_advancedSummary__SWIG_5(sampleColumn);
    Check(summary != IntPtr.Zero && CSharp_Vexaro_DataFrame_getNumRows(summary) == 13, "a summary of 13 measures");
    IntPtr lowerBound = CSharp_Vexaro_DataFrame_element_ii(summary, 8, 0);
    Check(Math.Abs(CSharp_Vexaro_DataFrameElement_toDouble(lowerBound) - (5.0 - 2.0 * Math.Sqrt(32.0 / 7.0))) < 1e-12,
          "the lower bound lies two standard deviations below the mean");
    CSharp_delete_Vexaro_DataFrameElement(lowerBound);
    CSharp_delete_Vexaro_DataFrame(summary);
    CSharp_delete_Vexaro_DataFrameColumn(sampleColumn);
    CSharp_delete_Vexaro_DataFrame(sampleFrame);
    CSharp_delete_Vexaro_Matrix(sampleMatrix);
    CSharp_delete_Vexaro_Vector(sample);
    IntPtr label = CSharp_new_Vexaro_WString__SWIG_2("b");
    IntPtr labels = CSharp_new_Vexaro_StringVector__SWIG_2(3, label);
    IntPtr mode = CSharp_Vexaro_Util_mode__SWIG_2(labels);
    Check(mode != IntPtr.Zero && mode != label && Text(mode) == "b", "the mode is a new text");
    CSharp_delete_Vexaro_WString(mode);
    Check(CSharp_Vexaro_Util_mode__SWIG_2(IntPtr.Zero) == IntPtr.Zero && argumentNullCount == 2 &&
          lastArgumentNull == "Vexaro::StringVector const & type is null", "a null list is reported by its type");
    Check(CSharp_Vexaro_Convert_toInt__SWIG_2(label) == 0 && exceptionCount == 2 && lastException.Length > 0,
          "a text that is no integer is reported and gives 0");
    CSharp_delete_Vexaro_StringVector(labels);
    CSharp_delete_Vexaro_WString(label);

    // Exponential smoothing at level 0.5: the level after 10, 14, 12, 16, 13 is 13.5.
    IntPtr sales = NumbersOf(10, 14, 12, 16, 13);
    IntPtr salesMatrix = CSharp_new_Vexaro_Matrix__SWIG_6(5, 1, sales);
    IntPtr salesFrame = CSharp_new_Vexaro_DataFrame__SWIG_4(salesMatrix);
    IntPtr smoother = CSharp_new_Vexaro_Smoothing_Exponential_Estimator__SWIG_0();
    Check(CSharp_Vexaro_Smoothing_Exponential_Estimator_setLevelParam(smoother, 0.5) == smoother, "a setter answers its object");
    IntPtr smoothed = CSharp_Vexaro_Smoothing_Exponential_Estimator_fit__SWIG_2(smoother, salesFrame);
    CSharp_Vexaro_Smoothing_Exponential_Model_setNumForecasts(smoothed, 2);
    IntPtr forecasts = CSharp_Vexaro_Smoothing_Exponential_Model_forecast__SWIG_2(smoothed, salesFrame);
    Check(forecasts != IntPtr.Zero && CSharp_Vexaro_DataFrame_getNumRows(forecasts) == 2, "two forecasts");
    for (int step = 0; step < 2; step++) {
      IntPtr next = CSharp_Vexaro_DataFrame_element_ii(forecasts, step, 1);
      Check(CSharp_Vexaro_DataFrameElement_toDouble(next) == 13.5, "each forecast is the last level");
      CSharp_delete_Vexaro_DataFrameElement(next);
    }
    CSharp_delete_Vexaro_DataFrame(forecasts);
    // The sales through a workbook: written to a sheet, its last four read back.
    IntPtr book = CSharp_new_Vexaro_WString__SWIG_2(
        System.IO.Path.Combine(System.IO.Path.GetTempPath(), "kelvo-client-" + System.Diagnostics.Process.GetCurrentProcess().Id + ".xlsx"));
    IntPtr sheet = CSharp_new_Vexaro_WString__SWIG_2("Sales");
    IntPtr range = CSharp_new_Vexaro_WString__SWIG_2("A3:A6");
    CSharp_Vexaro_Writer_excelFile__SWIG_1(salesFrame, book, sheet);
    IntPtr readBack = CSharp_Vexaro_Reader_excelTable(book, sheet, range, 0);
    Check(readBack != IntPtr.Zero && CSharp_Vexaro_DataFrame_getNumRows(readBack) == 4, "four rows read back");
    IntPtr last = CSharp_Vexaro_DataFrame_element_ii(readBack, 3, 0);
    Check(CSharp_Vexaro_DataFrameElement_toDouble(last) == 13.0, "the last sales figure reads back");
    CSharp_delete_Vexaro_DataFrameElement(last);
    CSharp_delete_Vexaro_DataFrame(readBack);
    System.IO.File.Delete(Text(book));
    CSharp_delete_Vexaro_WString(range);
    CSharp_delete_Vexaro_WString(sheet);
    CSharp_delete_Vexaro_WString(book);
    CSharp_delete_Vexaro_Smoothing_Exponential_Model(smoothed);
    CSharp_delete_Vexaro_Smoothing_Exponential_Estimator(smoother);
    CSharp_delete_Vexaro_DataFrame(salesFrame);
    CSharp_delete_Vexaro_Matrix(salesMatrix);
    CSharp_delete_Vexaro_Vector(sales);

    Check(exceptionCount == 2 && argumentNullCount == 2, "no further reports");
    Console.WriteLine("all checks passed");
    return 0;
  }
}
