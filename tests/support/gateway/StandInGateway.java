import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.PrintStream;
import java.net.InetSocketAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.file.Path;
import java.security.GeneralSecurityException;
import java.security.PrivateKey;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Queue;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.Semaphore;
import javax.net.ssl.SSLContext;

// java StandInGateway CERTIFICATE_FOLDER
//
// A payment gateway for tests, on the JDK's SSL stack. It serves one connection at a time on
// GATEWAY_PORT and demands a client certificate under the test root. On GATEWAY_CONTROL_PORT it
// takes one command a line, and ends each reply with an empty line:
//
//   reset           forgets all scripts and visits
//   script WORD...  queues the script of one connection; without one a connection is approved
//   bytype N WORD...  answers a payment of charge type N so, where no script is queued, until reset
//   visits          a line for each connection since the last `visits`, once all of them have ended
final class StandInGateway {
    private static final int VISITS_KEPT = 1000;

    private final Path certificates;
    private final ServerSocket listener = LegacySsl.listen();
    private final Map<List<String>, SSLContext> contexts = new HashMap<>();
    private final Queue<Script> scripts = new ConcurrentLinkedQueue<>();
    private final Queue<String> visits = new ConcurrentLinkedQueue<>();
    private final Map<Object, List<Field>> answersByChargeType = new ConcurrentHashMap<>();
    private final Semaphore markerServed = new Semaphore(0);
    private volatile int markerPort;
    private int references;

    public static void main(String[] arguments) throws Exception {
        LegacySsl.enable();
        var gateway = new StandInGateway(Path.of(arguments[0]));
        try (var control = LegacySsl.listen()) {
            System.out.println("GATEWAY_PORT=" + gateway.port()
                + " GATEWAY_CONTROL_PORT=" + control.getLocalPort());
            while (true) {
                var commands = control.accept();
                new Thread(() -> gateway.obey(commands)).start();
            }
        }
    }

    StandInGateway(Path certificates) throws IOException {
        this.certificates = certificates;
        new Thread(this::serve).start();
    }

    int port() {
        return listener.getLocalPort();
    }

    // The context that presents these certificates, with the key of the first.
    SSLContext context(List<String> chain) throws IOException, GeneralSecurityException {
        if (!contexts.containsKey(chain)) {
            var files = new ArrayList<>(List.of(keyFile(chain)));
            for (var name : chain) files.add(certificates.resolve(name + ".pem"));
            var root = certificates.resolve("root.pem");
            contexts.put(chain, LegacySsl.context(root, files.toArray(Path[]::new)));
        }
        return contexts.get(chain);
    }

    PrivateKey privateKey(List<String> chain) throws IOException, GeneralSecurityException {
        return LegacySsl.privateKey(keyFile(chain));
    }

    // The answer for a payment of the request's charge type, or null.
    List<Field> answerByChargeType(List<Field> request) {
        for (var field : request) {
            if (field.name().equals("TYPE")) return answersByChargeType.get(field.value());
        }
        return null;
    }

    String nextReference() {
        return Integer.toString(100_001 + references++);
    }

    static void endOutput(Socket socket) {
        try {
            socket.shutdownOutput();
        } catch (IOException ended) {
            // So much the better.
        }
    }

    private Path keyFile(List<String> chain) {
        return certificates.resolve(chain.get(0) + ".key");
    }

    private void serve() {
        while (!listener.isClosed()) {
            try (var client = listener.accept()) {
                if (client.getPort() == markerPort) {
                    markerPort = 0;
                    markerServed.release();
                    continue;
                }
                var script = scripts.poll();
                var visit = new Visit(this, script != null ? script : new Script(List.of()));
                visits.add(visit.serve(client));
                if (visits.size() > VISITS_KEPT) visits.remove();
            } catch (Exception failure) {
                failure.printStackTrace();
            }
        }
    }

    // Connections are served in the order of their arrival, so all earlier ones have ended when a
    // marker connection has its turn.
    private synchronized void awaitEarlierConnections() throws IOException {
        try (var marker = new Socket()) {
            marker.bind(new InetSocketAddress(listener.getInetAddress(), 0));
            markerPort = marker.getLocalPort();
            marker.connect(listener.getLocalSocketAddress());
            markerServed.acquireUninterruptibly();
        }
    }

    private void obey(Socket control) {
        try (control) {
            control.setTcpNoDelay(true);
            var in = new BufferedReader(new InputStreamReader(control.getInputStream()));
            var out = new PrintStream(control.getOutputStream());
            for (String line; (line = in.readLine()) != null;) {
                out.print(run(List.of(line.split(" "))) + "\n");
            }
        } catch (IOException failure) {
            failure.printStackTrace();
        }
    }

    private String run(List<String> command) throws IOException {
        var reply = new StringBuilder();
        switch (command.get(0)) {
            case "script" -> scripts.add(new Script(command.subList(1, command.size())));
            case "bytype" -> answersByChargeType.put(Integer.valueOf(command.get(1)),
                new Script(command.subList(2, command.size())).answer);
            case "reset" -> {
                awaitEarlierConnections();
                scripts.clear();
                answersByChargeType.clear();
                visits.clear();
            }
            case "visits" -> {
                awaitEarlierConnections();
                while (!visits.isEmpty()) reply.append(visits.remove()).append('\n');
            }
            default -> throw new IllegalArgumentException(command.get(0));
        }
        return reply.toString();
    }
}
