// Solves the shipped workflow examples/workflow/trend-review.kelvo through
// libvexarocswrapper's workflow modeler as a C# program does, with a
// connected workflow tracker whose callbacks hear each stage; then reads a
// result frame of the second stage and checks its line against the closed
// form of least squares over the shipped data. Exits with 1 at the first
// mismatch.
using System;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Runtime.InteropServices;

static class WorkflowClient {
  const string Library = "vexarocswrapper";
  const CallingConvention Cdecl = CallingConvention.Cdecl;

  [UnmanagedFunctionPointer(Cdecl)] delegate void ExceptionDelegate(string message);
  [UnmanagedFunctionPointer(Cdecl)] delegate void ArgumentNullDelegate(string message, string paramName);
  [UnmanagedFunctionPointer(Cdecl)] delegate void VoidDelegate();
  [UnmanagedFunctionPointer(Cdecl)] delegate uint StopDelegate();

  // Held in static fields so that the collector never frees a delegate that
  // the library may still call.
  static readonly ExceptionDelegate exceptionCallback = message => { lastException = message; exceptionCount++; };
  static readonly ArgumentNullDelegate argumentNullCallback = (message, paramName) => {};
  static readonly VoidDelegate storedCallback = () => {};
  static readonly VoidDelegate onStageSolve = () => { stagesHeard++; };
  static readonly StopDelegate neverStop = () => { stopQuestions++; return 0; };

  static string lastException;
  static int exceptionCount;
  static int stagesHeard;
  static int stopQuestions;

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
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_Vexaro_StringVector(IntPtr list);
  [DllImport(Library, CallingConvention = Cdecl)] static extern int CSharp_Vexaro_DataFrame_getNumRows(IntPtr frame);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_Vexaro_DataFrame_element_ii(IntPtr frame, int row, int column);
  [DllImport(Library, CallingConvention = Cdecl)] static extern double CSharp_Vexaro_DataFrameElement_toDouble(IntPtr element);
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_Vexaro_DataFrameElement(IntPtr element);
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_Vexaro_DataFrame(IntPtr frame);

  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_new_DAG_Kelvo_Modeler__SWIG_0();
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_DAG_Kelvo_Modeler(IntPtr modeler);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_DAG_Kelvo_Modeler_setModel(IntPtr modeler, IntPtr model);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_DAG_Kelvo_Modeler_setModelSource(IntPtr modeler, int source);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_DAG_Kelvo_Modeler_setDataPath(IntPtr modeler, IntPtr path);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_DAG_Kelvo_Modeler_setResourceID(IntPtr modeler, IntPtr id);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_DAG_Kelvo_Modeler_setResultJSONFile(IntPtr modeler, IntPtr path);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_DAG_Kelvo_Modeler_setResultDataStorage(IntPtr modeler, int storage);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_DAG_Kelvo_Modeler_setWorkflowTracker(IntPtr modeler, IntPtr tracker);
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_DAG_Kelvo_Modeler_solve(IntPtr modeler);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern int CSharp_DAG_Kelvo_Modeler_getStatusCode__SWIG_0(IntPtr modeler);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_DAG_Kelvo_Modeler_iGetStatusMessage__SWIG_0(IntPtr modeler);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_DAG_Kelvo_Modeler_iGetSucceededStages(IntPtr modeler);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_DAG_Kelvo_Modeler_getResult__SWIG_0(IntPtr modeler, IntPtr stage, IntPtr name);

  [DllImport(Library, CallingConvention = Cdecl)] static extern IntPtr CSharp_new_DAG_Kelvo_WorkflowTracker__SWIG_0();
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern void CSharp_DAG_Kelvo_WorkflowTracker_director_connect(IntPtr tracker, VoidDelegate onStageSolve,
      StopDelegate stopCallback, VoidDelegate progressCallback);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern int CSharp_DAG_Kelvo_WorkflowTracker_getNumStages(IntPtr tracker);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern int CSharp_DAG_Kelvo_WorkflowTracker_getNumSolvedStages(IntPtr tracker);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern IntPtr CSharp_DAG_Kelvo_WorkflowTracker_iGetSolvedStages(IntPtr tracker);
  [DllImport(Library, CallingConvention = Cdecl)]
  static extern uint CSharp_DAG_Kelvo_WorkflowTracker_getCompleted(IntPtr tracker);
  [DllImport(Library, CallingConvention = Cdecl)] static extern void CSharp_delete_DAG_Kelvo_WorkflowTracker(IntPtr tracker);

  static void Check(bool condition, string what) {
    if (condition) return;
    Console.Error.WriteLine("mismatch: " + what + (lastException != null ? " (last exception: " + lastException + ")" : ""));
    Environment.Exit(1);
  }

  static string Text(IntPtr text) { return Marshal.PtrToStringUni(CSharp_Vexaro_WString_data(text)); }

  // The texts of a list that the caller owns; the list is freed here.
  static string[] TakeTexts(IntPtr list) {
    Check(list != IntPtr.Zero, "a list of texts");
    string[] texts = new string[CSharp_Vexaro_StringVector_size(list)];
    for (uint i = 0; i < texts.Length; ++i) texts[i] = Text(CSharp_Vexaro_StringVector_element(list, i));
    CSharp_delete_Vexaro_StringVector(list);
    return texts;
  }

  static double Number(IntPtr frame, int row, int column) {
    IntPtr element = CSharp_Vexaro_DataFrame_element_ii(frame, row, column);
    double value = CSharp_Vexaro_DataFrameElement_toDouble(element);
    CSharp_delete_Vexaro_DataFrameElement(element);
    return value;
  }

  // The least-squares line of the shipped data's y on x: intercept, slope.
  static double[] LeastSquaresLine(string csv) {
    string[] lines = File.ReadAllLines(csv).Where(line => line.Trim().Length > 0).ToArray();
    string[] header = lines[0].Split(',');
    int xAt = Array.IndexOf(header, "x"), yAt = Array.IndexOf(header, "y");
    double[][] rows = lines.Skip(1).Select(line => line.Split(',').Select(
        cell => double.Parse(cell, CultureInfo.InvariantCulture)).ToArray()).ToArray();
    double meanX = rows.Average(row => row[xAt]), meanY = rows.Average(row => row[yAt]);
    double sxy = rows.Sum(row => (row[xAt] - meanX) * (row[yAt] - meanY));
    double sxx = rows.Sum(row => (row[xAt] - meanX) * (row[xAt] - meanX));
    return new[] { meanY - sxy / sxx * meanX, sxy / sxx };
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
    string data = Path.Combine(source, "examples", "datamining");
    string resultFile = Path.Combine(Path.GetTempPath(), "workflow-client-" + System.Diagnostics.Process.GetCurrentProcess().Id + ".json");

    IntPtr modeler = CSharp_new_DAG_Kelvo_Modeler__SWIG_0();
    IntPtr model = CSharp_new_Vexaro_WString__SWIG_2(Path.Combine(source, "examples", "workflow", "trend-review.kelvo"));
    IntPtr folder = CSharp_new_Vexaro_WString__SWIG_2(data);
    IntPtr id = CSharp_new_Vexaro_WString__SWIG_2("trend-review");
    IntPtr result = CSharp_new_Vexaro_WString__SWIG_2(resultFile);
    Check(CSharp_DAG_Kelvo_Modeler_setModel(modeler, model) == modeler, "setModel returns the modeler");
    CSharp_DAG_Kelvo_Modeler_setModelSource(modeler, 1);  // the model is a file path
    CSharp_DAG_Kelvo_Modeler_setDataPath(modeler, folder);
    CSharp_DAG_Kelvo_Modeler_setResourceID(modeler, id);
    CSharp_DAG_Kelvo_Modeler_setResultJSONFile(modeler, result);
    CSharp_DAG_Kelvo_Modeler_setResultDataStorage(modeler, 1);  // results are read from the JSON file

    IntPtr tracker = CSharp_new_DAG_Kelvo_WorkflowTracker__SWIG_0();
    CSharp_DAG_Kelvo_WorkflowTracker_director_connect(tracker, onStageSolve, neverStop, storedCallback);
    Check(CSharp_DAG_Kelvo_Modeler_setWorkflowTracker(modeler, tracker) == modeler, "the tracker is attached");
    CSharp_DAG_Kelvo_Modeler_solve(modeler);
    Check(CSharp_DAG_Kelvo_Modeler_getStatusCode__SWIG_0(modeler) == 0,
          "the workflow is solved: " + Text(CSharp_DAG_Kelvo_Modeler_iGetStatusMessage__SWIG_0(modeler)));

    string[] succeeded = TakeTexts(CSharp_DAG_Kelvo_Modeler_iGetSucceededStages(modeler));
    string[] solved = TakeTexts(CSharp_DAG_Kelvo_WorkflowTracker_iGetSolvedStages(tracker));
    Console.WriteLine("stages solved: {0}", string.Join(", ", solved));
    Check(succeeded.OrderBy(stageName => stageName, StringComparer.Ordinal).SequenceEqual(new[] { "review", "trend" }),
          "both stages succeeded: " + string.Join(", ", succeeded));
    Check(solved.SequenceEqual(new[] { "trend", "review" }), "the tracker saw the stages in the order they ran");
    Check(CSharp_DAG_Kelvo_WorkflowTracker_getNumStages(tracker) == 2 &&
          CSharp_DAG_Kelvo_WorkflowTracker_getNumSolvedStages(tracker) == 2, "two of two stages");
    Check(stagesHeard == 2, "the override heard each stage");
    Check(stopQuestions > 0, "the run asked whether to stop");
    Check(CSharp_DAG_Kelvo_WorkflowTracker_getCompleted(tracker) == 1, "the tracker knows the run completed");

    // The review refits the trend's predictions, which lie on the trend's
    // least-squares line: the same line comes back.
    IntPtr stage = CSharp_new_Vexaro_WString__SWIG_2("review");
    IntPtr name = CSharp_new_Vexaro_WString__SWIG_2("refit.coefficients");
    IntPtr coefficients = CSharp_DAG_Kelvo_Modeler_getResult__SWIG_0(modeler, stage, name);
    Check(coefficients != IntPtr.Zero && CSharp_Vexaro_DataFrame_getNumRows(coefficients) == 2, "two coefficients");
    double[] line = LeastSquaresLine(Path.Combine(data, "regression.csv"));
    for (int row = 0; row < 2; ++row) {
      Console.WriteLine("coefficient {0}: {1}", row, Number(coefficients, row, 1).ToString("R"));
      Check(Math.Abs(Number(coefficients, row, 1) - line[row]) < 1e-9, "the review's line is the trend's");
    }
    CSharp_delete_Vexaro_DataFrame(coefficients);
    CSharp_delete_Vexaro_WString(name);
    CSharp_delete_Vexaro_WString(stage);

    CSharp_delete_DAG_Kelvo_Modeler(modeler);
    CSharp_delete_DAG_Kelvo_WorkflowTracker(tracker);  // the tracker outlives the modeler's runs
    CSharp_delete_Vexaro_WString(result);
    CSharp_delete_Vexaro_WString(id);
    CSharp_delete_Vexaro_WString(folder);
    CSharp_delete_Vexaro_WString(model);
    File.Delete(resultFile);
    Check(exceptionCount == 0, "no exception");
    Console.WriteLine("all checks passed");
    return 0;
  }
}
