# The peer's wide-band spectrogram of a sound file, for the shape comparison
# and the timing beside tessivox-cli spectrogram:
#   praat --run praat_spectrogram.praat IN OUT
# OUT gets the frame and bin layout; OUT.matrix the power densities.
form Spectrogram
    sentence in
    sentence out
endform
sound = Read from file: in$
spectrogram = To Spectrogram: 0.005, 5500, 0.002, 20, "Gaussian"
matrix = To Matrix
nx = Get number of columns
ny = Get number of rows
x1 = Get x of column: 1
dx = Get column distance
y1 = Get y of row: 1
dy = Get row distance
writeFileLine: out$, nx, " ", ny, " ", fixed$(x1, 9), " ", fixed$(dx, 9), " ", fixed$(y1, 6), " ", fixed$(dy, 6)
Save as matrix text file: out$ + ".matrix"
