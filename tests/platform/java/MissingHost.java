import com.hexbrew.GameView;

/**
 * Runs the game for a while with a host that lacks classes and methods, then leaves as a
 * killed app does, without destroying the game.
 */
public final class MissingHost {
    private MissingHost() {}

    public static void main(String[] args) {
        GameView.load(args[0]);
        GameView view = GameView.create(622, 1280, args[1], "", 5);
        int frames = 0;
        while (frames < 600 && view.step()) ++frames;
        boolean running = !view.ended() && frames == 600;
        System.out.println(running ? "missing host: the game ran 600 frames" : "missing host: the game stopped");
        System.exit(running ? 0 : 1);
    }
}
