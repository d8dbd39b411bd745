// Checks every EPUB named on the command line with epubcheck in this one
// Java process: starting Java and loading epubcheck's schemas costs seconds,
// checking a small book a fraction of one. Each file's report is printed
// after a line "@@@ <exit status> <file>", and the list ends with "@@@ end".
import com.adobe.epubcheck.tool.EpubChecker;
import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;

public class EpubcheckEach {
  public static void main(String[] files) {
    final PrintStream out = System.out;
    for (String file : files) {
      // epubcheck writes to both streams: one buffer per file keeps its
      // report whole and in order.
      ByteArrayOutputStream report = new ByteArrayOutputStream();
      PrintStream capture = new PrintStream(report, true, StandardCharsets.UTF_8);
      System.setOut(capture);
      System.setErr(capture);
      int status = new EpubChecker().run(new String[] {file});
      capture.flush();
      out.println("@@@ " + status + " " + file);
      out.print(report.toString(StandardCharsets.UTF_8));
    }
    out.println("@@@ end");
    out.flush();
  }
}
