# Writes Praat's intensity contour, one frame a line: time in ms and dB.
form Intensity
    sentence in in.wav
    sentence out intensity.txt
endform
Read from file: in$
To Intensity: 100, 0.01, "yes"
n = Get number of frames
deleteFile: out$
for i to n
    t = Get time from frame number: i
    v = Get value in frame: i
    if v <> undefined
        appendFileLine: out$, fixed$ (t * 1000, 3), tab$, fixed$ (v, 3)
    endif
endfor
