package com.hexbrew.host;

import com.hexbrew.GameView;

import java.awt.GraphicsEnvironment;

/**
 * Loads the game's library into this VM with the stand-in host and either plays the
 * scripted scenario headless (checking the host's log, writing a screenshot) or shows the
 * game in a window, the mouse as the finger.
 *
 * <pre>
 * java -cp hexbrew-host.jar com.hexbrew.host.Driver --library build/.../libhexbrew.so
 *      --assets assets:build/.../assets [--save FILE] [--seed N] [--plan TEXT]
 *      [--screenshot FILE] [--window] [--print-log]
 * </pre>
 * Exit status: 0 when every check held, 1 when one failed, 2 for a bad command line.
 */
public final class Driver {
    private Driver() {}

    public static void main(String[] args) throws Exception {
        String library = null, assets = null, save = "", plan = "", screenshot = null;
        long seed = 7;
        boolean window = false, printLog = false;
        int width = 622, height = 1280;
        for (int i = 0; i < args.length; ++i) {
            String a = args[i];
            boolean hasValue = i + 1 < args.length;
            switch (a) {
                case "--library": library = hasValue ? args[++i] : null; break;
                case "--assets": assets = hasValue ? args[++i] : null; break;
                case "--save": save = hasValue ? args[++i] : ""; break;
                case "--seed": seed = hasValue ? Long.parseLong(args[++i]) : 7; break;
                case "--plan": plan = hasValue ? args[++i] : ""; break;
                case "--screenshot": screenshot = hasValue ? args[++i] : null; break;
                case "--window": window = true; break;
                case "--print-log": printLog = true; break;
                default:
                    System.err.println("hexbrew host: unknown option " + a);
                    System.exit(2);
            }
        }
        if (library == null || assets == null) {
            System.err.println("hexbrew host: --library and --assets are needed");
            System.exit(2);
        }
        StandInHost host = new StandInHost(Plan.parse(plan));
        StandInHost.install(host);
        GameView.load(library);
        GameView view = GameView.create(width, height, assets, save, seed);
        if (window) {
            if (GraphicsEnvironment.isHeadless()) {
                System.err.println("hexbrew host: no display for a window");
                view.destroy();
                System.exit(2);
            }
            GameWindow.show(view, host);
            return;
        }
        Scenario scenario = new Scenario(view, host, screenshot);
        scenario.run();
        host.joinThreads();
        view.destroy();
        if (printLog) {
            for (String line : host.log()) System.out.println("host: " + line);
        }
        for (String f : scenario.failures()) System.out.println("hexbrew host: FAILED: " + f);
        System.out.println("hexbrew host: " + (scenario.failures().isEmpty() ? "every check held" : scenario.failures().size() + " checks failed"));
        System.exit(scenario.failures().isEmpty() ? 0 : 1);
    }
}
